#pragma once
// Presses the interface by name as a finger would, for tests and the autoplay
// bot: it puts finger 0 at a control's screen centre and runs the frames
// through the headless runner, so a covered, inactive or missing control is
// not pressed. Adds a UiSystem to the world if it has none. Its fingers, and
// the bot's, go straight into the world's input, or through a FingerRoute.

#include <optional>
#include <string_view>

#include "engine/math/math.h"

namespace engine {

class HeadlessRunner;
class UiSystem;
class Object;

// Another way for the driver's fingers into the world: a test of a
// platform's own touch path sends them through that platform's events.
class FingerRoute {
public:
    virtual ~FingerRoute() = default;
    // Down at, or moved to, a screen point (pixels from the top left, y down).
    virtual void put(int finger_id, Vec2 screen_point) = 0;
    virtual void lift(int finger_id) = 0;
};

class UiDriver {
public:
    static constexpr int finger_id = 0;

    explicit UiDriver(HeadlessRunner& runner);

    HeadlessRunner& runner() const { return runner_; }
    UiSystem& ui() const { return ui_; }

    // The fingers from now on go through `route` (kept, not owned), or
    // straight into the input again when it is nullptr.
    void route_fingers(FingerRoute* route) { route_ = route; }
    // A finger down at (or moved to) a screen point, or lifted, before the next frame.
    void put_finger(int finger_id, Vec2 screen_point);
    void lift_finger(int finger_id);

    // Screen centre of the first active object of that name that has a Widget.
    std::optional<Vec2> center_of(std::string_view object_name) const;
    // Finger down at the centre for one frame, lifted the next (two frames).
    // Returns whether the touch landed on that widget or one below it; when it
    // would not (covered, inactive, missing) it logs a warning. A missing
    // control runs no frames.
    bool tap(std::string_view object_name);
    // Finger down at centre + from_offset (one frame), moved in a straight
    // line to centre + to_offset over `frames` frames, lifted the frame after.
    // Offsets are screen pixels, y down.
    void drag(std::string_view object_name, Vec2 from_offset, Vec2 to_offset, int frames);
    // Finger down at the centre for `frames` frames, lifted the frame after.
    void hold(std::string_view object_name, int frames);

private:
    Object* find_widget_object(std::string_view object_name) const;
    // The start point of a press on that control, with the warnings of tap().
    std::optional<Vec2> press_point(std::string_view action, std::string_view object_name, Vec2 offset,
                                    bool& lands_on_it) const;
    void lift_after_frame();

    HeadlessRunner& runner_;
    UiSystem& ui_;
    FingerRoute* route_ = nullptr;
};

}  // namespace engine
