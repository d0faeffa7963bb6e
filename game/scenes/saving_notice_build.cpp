#include "game/scenes/saving_notice_build.h"

#include "engine/ui/image.h"
#include "game/progress/SavingNotice.h"
#include "game/scenes/scene_names.h"
#include "game/scenes/ui_build.h"

namespace game {

void build_saving_notice(engine::Object& canvas) {
    using namespace ui_build;
    // At the foot of the screen, between the menus' buttons and under the
    // mission's zoom slider, on a dark strip so that it reads over any sky.
    auto& strip = widget<engine::Image>(canvas, "SavingNoticeStrip", bottom_centre, {0, 20}, {460, 34});
    strip.color = {0.0f, 0.0f, 0.0f, 0.6f};
    strip.raycast_target = false;
    strip.set_enabled(false);
    engine::Text& line =
        label(strip.object(), names::saving_notice, stretch, {0, 0}, {0, 0}, SavingNotice::notice_text, 24);
    line.color = {1.0f, 0.62f, 0.25f, 1.0f};
    line.set_enabled(false);
    auto& notice = strip.object().add_component<SavingNotice>();
    notice._t_Notice = line;
    notice._img_Backdrop = strip;
}

}  // namespace game
