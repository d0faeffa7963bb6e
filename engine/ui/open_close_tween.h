#pragma once
// A scale pop for panels and buttons: opening grows the object's local scale
// to open_scale, closing shrinks it to closed_scale, each with an ease-out.
// With `fades`, the widget on the object goes from closed_alpha to open_alpha
// alongside (a fade overlay that clears as it "opens").

#include "engine/core/component.h"

namespace engine {

class OpenCloseTween : public Component {
    ENGINE_COMPONENT(OpenCloseTween)
public:
    float duration = 0.3f;
    Vec3 closed_scale{0.0f, 0.0f, 0.0f};
    Vec3 open_scale{1.0f, 1.0f, 1.0f};
    // Each time the object is enabled it starts closed and opens.
    bool play_on_enable = false;
    // Real time keeps the pop running in a paused game (time scale 0).
    bool use_real_time = true;
    bool deactivate_when_closed = false;
    bool fades = false;
    float closed_alpha = 0.0f;
    float open_alpha = 1.0f;

    // From the current scale. Opening activates the object if it is switched off itself.
    void play_open();
    void play_close();
    // Closes when it last opened (or never played), opens when it last closed.
    void toggle();
    // Opens again from closed, as when the object is switched on with play_on_enable.
    void play_from_closed();
    bool playing() const { return playing_; }

private:
    void on_enable() override;
    void update() override;
    void play_towards(Vec3 target, bool closing);
    void finish();

    void set_alpha(float alpha);
    float alpha() const;

    Vec3 start_scale_{1.0f};
    Vec3 target_scale_{1.0f};
    float start_alpha_ = 1.0f;
    float target_alpha_ = 1.0f;
    float elapsed_ = 0.0f;
    bool playing_ = false;
    bool closing_ = false;
};

}  // namespace engine
