/*
 * Turns changes fed at any moment into a picture that holds still for a frame. Fingers and keys
 * queue their changes and begin_frame takes at most one press or release of each, so a quick tap
 * spans two frames instead of vanishing. Buttons have no queue: begin_frame copies their latest
 * fed state, keeping the previous one for the down and up queries.
 */
#include "engine/input/input.h"

#include <optional>

namespace engine {

// The pointer goes into touches_, so it must not be kept past the next begin_frame or clear.
const Touch* Input::find_touch(int finger_id) const {
    for (const auto& t : touches_)
        if (t.finger_id == finger_id) return &t;
    return nullptr;
}

bool Input::held(const std::map<std::string, bool, std::less<>>& m, std::string_view name) {
    auto it = m.find(name);
    return it != m.end() && it->second;
}

// A held value and this frame's deltas add up: 0.5 set plus deltas 0.2 and 0.1 read 0.8 for one
// frame, then 0.5 again. An unknown name reads 0.
float Input::axis(std::string_view name) const {
    float value = 0.0f;
    if (auto it = axes_.find(name); it != axes_.end()) value += it->second;
    if (auto it = frame_axes_.find(name); it != frame_axes_.end()) value += it->second;
    return value;
}

bool Input::button(std::string_view name) const { return held(buttons_, name); }
bool Input::button_down(std::string_view name) const { return held(buttons_, name) && !held(was_buttons_, name); }
bool Input::button_up(std::string_view name) const { return !held(buttons_, name) && held(was_buttons_, name); }
bool Input::virtual_button(std::string_view name) const { return held(virtual_, name); }
bool Input::virtual_button_down(std::string_view name) const {
    return held(virtual_, name) && !held(was_virtual_, name);
}
bool Input::virtual_button_up(std::string_view name) const {
    return !held(virtual_, name) && held(was_virtual_, name);
}

void Input::put_finger(int finger_id, Vec2 position) {
    Finger& f = fingers_[finger_id];
    // Judged by the last queued change, not by f.down: after a queued lift, a put is a new landing
    // even though the finger still counts as down.
    const bool down_as_fed = f.fed.empty() ? f.down : f.fed.back().kind == Feed::Kind::put;
    // Moves in a row: only where the finger got to counts. Where it came down stays.
    if (down_as_fed && !f.fed.empty() && f.fed.back().move)
        f.fed.back().position = position;
    else
        f.fed.push_back({Feed::Kind::put, position, down_as_fed});
}

void Input::lift_finger(int finger_id) {
    if (auto it = fingers_.find(finger_id); it != fingers_.end()) it->second.fed.push_back({Feed::Kind::lift});
}

void Input::cancel_finger(int finger_id) {
    if (auto it = fingers_.find(finger_id); it != fingers_.end()) it->second.fed.push_back({Feed::Kind::cancel});
}

void Input::set_key(Key k, bool is_held) { key_feed_[k].push_back(is_held); }

void Input::set_axis(std::string name, float value) { axes_[std::move(name)] = value; }
void Input::add_axis(std::string name, float delta) { next_frame_axes_[std::move(name)] += delta; }
void Input::set_button(std::string name, bool is_held) { next_buttons_[std::move(name)] = is_held; }
void Input::set_virtual_button(std::string name, bool is_held) { next_virtual_[std::move(name)] = is_held; }

// Both maps are written because begin_frame copies next_virtual_ over virtual_. was_virtual_
// stays, so a press shows as down within the current frame.
void Input::set_virtual_button_now(const std::string& name, bool is_held) {
    virtual_[name] = is_held;
    next_virtual_[name] = is_held;
}

void Input::clear() {
    fingers_.clear();
    touches_.clear();
    key_feed_.clear();
    // Held keys get a queued release, so they go up through the next begin_frame rather than
    // staying held.
    for (const Key k : held_) key_feed_[k].push_back(false);
    axes_.clear();
    next_frame_axes_.clear();
    next_buttons_.clear();
    next_virtual_.clear();
}

void Input::begin_frame() {
    was_held_ = held_;
    for (auto it = key_feed_.begin(); it != key_feed_.end();) {
        // The first change of the key is this frame's; what follows waits for the next.
        std::deque<bool>& feed = it->second;
        // Repeats of the current state are dropped, so they use up no frame: a held key fed true,
        // true, false goes up now.
        const bool was = held_.contains(it->first);
        while (!feed.empty() && feed.front() == was) feed.pop_front();
        if (!feed.empty()) {
            if (feed.front())
                held_.insert(it->first);
            else
                held_.erase(it->first);
            feed.pop_front();
        }
        it = feed.empty() ? key_feed_.erase(it) : std::next(it);
    }
    frame_axes_ = std::move(next_frame_axes_);
    next_frame_axes_.clear();
    was_buttons_ = buttons_;
    // Copied, not moved: a button stays held until it is fed a release.
    buttons_ = next_buttons_;
    was_virtual_ = virtual_;
    virtual_ = next_virtual_;

    touches_.clear();
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        Touch t;
        t.finger_id = it->first;
        if (read_finger(it->second, t)) touches_.push_back(t);
        // An ended or canceled touch is reported for one frame, then gone.
        const Finger& f = it->second;
        // A finger lifted and put down again between frames still has its landing queued, so its
        // entry must stay.
        it = !f.down && f.fed.empty() ? fingers_.erase(it) : std::next(it);
    }
}

bool Input::read_finger(Finger& f, Touch& touch) {
    const bool was_down = f.down;
    std::optional<TouchPhase> change;
    // Moves are folded in until a landing, lift or cancel. Put at (10,10), moved to (20,20) and
    // lifted in one gap, a finger reports began at (10,10), then ended at (20,20) with delta
    // (10,10).
    while (!change && !f.fed.empty()) {
        const Feed feed = f.fed.front();
        f.fed.pop_front();
        if (feed.kind == Feed::Kind::put) {
            if (!feed.move) change = TouchPhase::began;
            f.position = feed.position;
            f.down = true;
        } else if (f.down) {
            change = feed.kind == Feed::Kind::lift ? TouchPhase::ended : TouchPhase::canceled;
            f.down = false;
        }
    }
    // A lift of a finger that is not down has nothing to report.
    if (!was_down && !change) return false;
    touch.position = f.position;
    // A landing has no delta, since last_position may belong to the finger's previous contact.
    touch.delta_position = was_down ? f.position - f.last_position : Vec2(0.0f);
    touch.phase = change.value_or(touch.delta_position == Vec2(0.0f) ? TouchPhase::stationary : TouchPhase::moved);
    f.last_position = f.position;
    return true;
}

}  // namespace engine
