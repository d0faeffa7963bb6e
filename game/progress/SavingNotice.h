#pragma once
// The line that tells the player, in the menus and in a mission, that progress
// is not reaching the disk (the store cannot be written, or another copy of the
// game has it); it shows while that lasts and goes when saving works again.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Image;
class Text;
}

class SavingNotice : public engine::Component {
    ENGINE_COMPONENT(SavingNotice)
public:
    static constexpr const char* notice_text = "Progress is not being saved";

    engine::Handle<engine::Text> _t_Notice;
    // Optional: the strip behind the line, shown and hidden with it.
    engine::Handle<engine::Image> _img_Backdrop;

private:
    void on_start() override;
    void update() override;
    void check_wiring(engine::Wiring& wiring) const override;
    void Refresh();
};
