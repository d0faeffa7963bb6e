#pragma once
// The input state a frame reads: touches, keys, axes, named buttons and the
// virtual buttons of on-screen controls. The desktop loop, the headless runner
// and tests feed it between frames; begin_frame() turns what was fed into this
// frame's state (pressed this frame, released this frame, touch phases).
//
// A frame reports each finger once, with at most one change of contact: a
// finger that went down and up again between two frames (a quick click, a
// tap on a slow phone) is reported began in one frame and ended in the next,
// so a control sees both; what was fed after the change waits its turn. A
// touch begins where the finger came down; moves between two changes add up
// to one. Keys likewise: one pressed and
// released between two frames (a phone's Back gesture) reads pressed in one
// frame and released in the next.

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math/math.h"

namespace engine {

enum class TouchPhase { began, moved, stationary, ended, canceled };

// Positions are screen pixels from the top left, y down: a finger moving up
// the screen has a negative delta_position.y.
struct Touch {
    int finger_id = 0;
    Vec2 position{0.0f};
    Vec2 delta_position{0.0f};
    TouchPhase phase = TouchPhase::began;
};

enum class Key {
    a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
    num0, num1, num2, num3, num4, num5, num6, num7, num8, num9,
    space, escape, enter, tab, backspace, left_shift, right_shift, left_ctrl, right_ctrl,
    left_alt, right_alt, up, down, left, right, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
};

class Input {
public:
    // This frame's state.
    const std::vector<Touch>& touches() const { return touches_; }
    int touch_count() const { return static_cast<int>(touches_.size()); }
    const Touch* find_touch(int finger_id) const;
    bool key(Key k) const { return held_.contains(k); }
    bool key_down(Key k) const { return held_.contains(k) && !was_held_.contains(k); }
    bool key_up(Key k) const { return !held_.contains(k) && was_held_.contains(k); }
    float axis(std::string_view name) const;
    bool button(std::string_view name) const;
    bool button_down(std::string_view name) const;
    bool button_up(std::string_view name) const;
    // On-screen controls ("LeftTouchPad").
    bool virtual_button(std::string_view name) const;
    bool virtual_button_down(std::string_view name) const;
    bool virtual_button_up(std::string_view name) const;
    Vec2 mouse_position() const { return mouse_position_; }

    // Feeding, for the next frame.
    void put_finger(int finger_id, Vec2 position);  // down, or moved to position
    void lift_finger(int finger_id);
    void cancel_finger(int finger_id);
    void set_key(Key k, bool held);
    void set_axis(std::string name, float value);  // held until changed
    void add_axis(std::string name, float delta);  // for this frame only (wheel)
    void set_button(std::string name, bool held);
    void set_virtual_button(std::string name, bool held);
    // Sets a virtual button for the frame being run (the interface's input
    // pass, after begin_frame); it stays so until changed.
    void set_virtual_button_now(const std::string& name, bool held);
    void set_mouse_position(Vec2 position) { mouse_position_ = position; }
    void clear();

    // Engine side: called first in every frame.
    void begin_frame();

private:
    // What was fed for a finger since the frame last read it, oldest first.
    struct Feed {
        enum class Kind { put, lift, cancel } kind;
        Vec2 position{0.0f};
        bool move = false;  // a put of a finger already down
    };
    struct Finger {
        Vec2 position{0.0f};
        Vec2 last_position{0.0f};
        bool down = false;  // touching as of the last frame
        std::deque<Feed> fed;
    };
    // This frame's touch of a finger from what was fed; false when it has none.
    static bool read_finger(Finger& f, Touch& touch);
    static bool held(const std::map<std::string, bool, std::less<>>& m, std::string_view name);

    std::vector<Touch> touches_;
    std::map<int, Finger> fingers_;
    std::unordered_set<Key> held_;
    std::unordered_set<Key> was_held_;
    // Held or not, as fed since the last frame, oldest first.
    std::unordered_map<Key, std::deque<bool>> key_feed_;
    std::map<std::string, float, std::less<>> axes_;
    std::map<std::string, float, std::less<>> frame_axes_;
    std::map<std::string, float, std::less<>> next_frame_axes_;
    std::map<std::string, bool, std::less<>> buttons_, was_buttons_, next_buttons_;
    std::map<std::string, bool, std::less<>> virtual_, was_virtual_, next_virtual_;
    Vec2 mouse_position_{0.0f};
};

}  // namespace engine
