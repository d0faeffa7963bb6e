/*
 * Turns a control's name into finger input and runs the frames that let the world see it. tap(),
 * drag() and hold() each get their start from press_point(), put the finger down, and end in
 * lift_after_frame(). Input set between frames is seen by the next frame, so the order of
 * put_finger(), frame() and lift_finger() decides how long a touch lasts.
 */
#include "engine/runner/ui_driver.h"

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runner/headless_runner.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widget.h"

namespace engine {

namespace {
UiSystem& ui_system_of(World& world) {
    if (UiSystem* ui = world.system<UiSystem>()) return *ui;
    return world.add_system(std::make_unique<UiSystem>());
}

bool is_within(const Object& object, const Object& ancestor) {
    for (const Object* o = &object; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

std::string describe(Vec2 p) {
    return "(" + std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.y)) + ")";
}
}  // namespace

UiDriver::UiDriver(HeadlessRunner& runner) : runner_(runner), ui_(ui_system_of(runner.world())) {}

Object* UiDriver::find_widget_object(std::string_view object_name) const {
    World& world = runner_.world();
    Object* found = nullptr;
    auto visit = [&](Object& o) {
        // The walk goes on after a match, so the test on found is what keeps the first one.
        if (!found && o.name() == object_name && o.get_component<Widget>()) found = &o;
    };
    world.scene().for_each_object(visit);
    if (!found) world.persistent_scene().for_each_object(visit);
    return found;
}

std::optional<Vec2> UiDriver::center_of(std::string_view object_name) const {
    const Object* o = find_widget_object(object_name);
    if (!o) return std::nullopt;
    return o->get_component<Widget>()->screen_rect(runner_.world().screen_size()).center();
}

std::optional<Vec2> UiDriver::press_point(std::string_view action, std::string_view object_name, Vec2 offset,
                                          bool& lands_on_it) const {
    lands_on_it = false;
    const Object* target = find_widget_object(object_name);
    if (!target) {
        log::warning("UiDriver: cannot " + std::string(action) + " '" + std::string(object_name) +
                     "': no active object of that name with a widget");
        return std::nullopt;
    }
    const Vec2 point = target->get_component<Widget>()->screen_rect(runner_.world().screen_size()).center() + offset;
    const Widget* hit = ui_.hit_test(runner_.world(), point);
    // A hit on a child counts too, such as a label inside a button.
    lands_on_it = hit && is_within(hit->object(), *target);
    if (!lands_on_it)
        log::warning("UiDriver: " + std::string(action) + " of '" + std::string(object_name) + "' at " +
                     describe(point) + " lands on " + (hit ? "'" + hit->object().name() + "'" : "nothing"));
    // The point is returned even when something else would take the touch, so the finger still
    // goes down there and the frames still run.
    return point;
}

void UiDriver::put_finger(int id, Vec2 screen_point) {
    if (route_)
        route_->put(id, screen_point);
    else
        runner_.input().put_finger(id, screen_point);
}

void UiDriver::lift_finger(int id) {
    if (route_)
        route_->lift(id);
    else
        runner_.input().lift_finger(id);
}

void UiDriver::lift_after_frame() {
    runner_.frame();
    lift_finger(finger_id);
    // This second frame is the one that sees the finger lifted.
    runner_.frame();
}

bool UiDriver::tap(std::string_view object_name) {
    bool lands_on_it = false;
    const std::optional<Vec2> point = press_point("tap", object_name, Vec2(0.0f), lands_on_it);
    if (!point) return false;
    put_finger(finger_id, *point);
    lift_after_frame();
    return lands_on_it;
}

void UiDriver::drag(std::string_view object_name, Vec2 from_offset, Vec2 to_offset, int frames) {
    bool lands_on_it = false;
    const std::optional<Vec2> start = press_point("drag", object_name, from_offset, lands_on_it);
    if (!start) return;
    // The start already includes from_offset, so it is taken off first. With the centre at x 100
    // and offsets 10 and 50, the finger goes from 110 to 150.
    const Vec2 end = *start - from_offset + to_offset;
    put_finger(finger_id, *start);
    for (int i = 1; i <= frames; ++i) {
        // The frame runs before the move, so the first one sees the finger at the start, and the
        // end point is seen by the first frame of lift_after_frame(). With 4 frames the moves
        // reach 0.25, 0.5, 0.75 and 1 of the way, and 6 frames run in all.
        runner_.frame();
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        put_finger(finger_id, *start + (end - *start) * t);
    }
    lift_after_frame();
}

void UiDriver::hold(std::string_view object_name, int frames) {
    bool lands_on_it = false;
    const std::optional<Vec2> point = press_point("hold", object_name, Vec2(0.0f), lands_on_it);
    if (!point) return;
    put_finger(finger_id, *point);
    // Counts from 1 because lift_after_frame() runs the last held frame: for 3 frames, two run
    // here and one there. A count of 0 still holds for one frame.
    for (int i = 1; i < frames; ++i) runner_.frame();
    lift_after_frame();
}
}  // namespace engine
