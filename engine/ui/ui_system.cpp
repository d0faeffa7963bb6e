/*
 * Routes touches to controls, keeping one Press per finger from the touch that lands on a control
 * until it lifts or is cancelled. input() first ends the presses that lost their finger or
 * control, then passes this frame's touches to begin_press(), the drag branch or end_press().
 * control_at() finds the control through the same back-to-front list that widgets_in_draw_order()
 * returns. Presses hold their control by handle, because a callback may remove it between two
 * events.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/error_boundary.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

void collect_canvases(const Scene& scene, std::vector<Canvas*>& out) {
    scene.for_each_object([&](Object& o) {
        for (Canvas* c : o.get_components<Canvas>())
            if (c->is_active_and_enabled()) out.push_back(c);
    });
}

void collect_widgets(Object& o, const Object& canvas_object, std::vector<Widget*>& out) {
    // An inactive object ends the walk here, so its whole subtree is left out.
    if (!o.active_self()) return;
    // A canvas inside another one draws in its own place in the canvas order.
    if (&o != &canvas_object && o.get_component<Canvas>()) return;
    for (Widget* w : o.get_components<Widget>())
        if (w->is_active_and_enabled()) out.push_back(w);
    for (int i = 0; i < o.child_count(); ++i) collect_widgets(o.child(i), canvas_object, out);
}

}  // namespace

std::vector<Widget*> UiSystem::widgets_in_draw_order(World& world) const {
    std::vector<Canvas*> canvases;
    collect_canvases(world.scene(), canvases);
    collect_canvases(world.persistent_scene(), canvases);
    // The sort must be stable: canvases with an equal sort_order keep the order in which they were
    // collected, the active scene's first.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sort_order < b->sort_order; });
    std::vector<Widget*> widgets;
    for (Canvas* c : canvases) collect_widgets(c->object(), c->object(), widgets);
    return widgets;
}

Widget* UiSystem::hit_test(World& world, Vec2 screen_point) const {
    const std::vector<Widget*> widgets = widgets_in_draw_order(world);
    // Read from the back of the list, which is the front of the screen, so the first match is the
    // topmost. Widgets that are not raycast targets are passed over and let the touch reach what
    // lies beneath.
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if ((*it)->raycast_target && (*it)->screen_rect(world.screen_size()).contains(screen_point)) return *it;
    return nullptr;
}

// The control that takes a press at this point: the widget hit, or the nearest
// control above it up to its canvas (a button's icon presses the button).
Widget* UiSystem::control_at(World& world, Vec2 screen_point) const {
    Widget* hit = hit_test(world, screen_point);
    if (!hit) return nullptr;
    // If no control turns up on the way, the touch is swallowed: a plain raycast target still
    // shields a control that lies behind it.
    for (Object* o = &hit->object(); o; o = o->parent()) {
        for (Widget* w : o->get_components<Widget>())
            if (w->is_control() && w->is_active_and_enabled()) return w;
        // Checked after the object's own widgets, so a control on the canvas object itself can
        // still take the press.
        if (o->get_component<Canvas>()) break;
    }
    return nullptr;
}

PointerEvent UiSystem::pointer(World& world, int finger_id, Vec2 position) const {
    return {finger_id, position, world.screen_size()};
}

template <class F>
void UiSystem::deliver(Widget& control, std::string_view event, F&& call) const {
    // Named first: the call may take the control with it.
    const std::string type = control.type_name();
    const std::string name = control.object().name();
    guard(type, event, name, std::forward<F>(call));
}

void UiSystem::input(World& world) {
    const Input& in = world.input();
    // Presses whose finger vanished or whose control was switched off end without a click.
    std::vector<Press> ended;
    // Ended presses are copied out and removed before any callback runs, so presses_ is not being
    // walked while a control reacts. A press whose control no longer exists is dropped with no one
    // to tell.
    std::erase_if(presses_, [&](const Press& p) {
        const Widget* control = p.control.get();
        if (control && control->is_active_and_enabled() && in.find_touch(p.finger_id)) return false;
        ended.push_back(p);
        return true;
    });
    for (const Press& p : ended)
        if (Widget* control = p.control.get())
            deliver(*control, "cancel", [&] { control->pointer_cancel(pointer(world, p.finger_id, p.position)); });

    // A copy: a control's action may change what input holds.
    const std::vector<Touch> touches = in.touches();
    for (const Touch& t : touches) {
        switch (t.phase) {
            case TouchPhase::began: begin_press(world, t); break;
            case TouchPhase::moved: {
                auto it = std::find_if(presses_.begin(), presses_.end(),
                                       [&](const Press& p) { return p.finger_id == t.finger_id; });
                // A finger that landed on no control has no press, so sliding it onto one later
                // does not press it.
                if (it == presses_.end()) break;
                // Kept up to date because a cancel reports this last position, not the one in the
                // cancelling touch.
                it->position = t.position;
                if (Widget* control = it->control.get())
                    deliver(*control, "drag", [&] { control->pointer_move(pointer(world, t.finger_id, t.position)); });
                break;
            }
            case TouchPhase::stationary: break;
            case TouchPhase::ended: end_press(world, t, true); break;
            case TouchPhase::canceled: end_press(world, t, false); break;
        }
    }
}

void UiSystem::begin_press(World& world, const Touch& touch) {
    // A finger id seen again without its lift ends the old press first.
    end_press(world, touch, false);
    Widget* control = control_at(world, touch.position);
    if (!control) return;
    // Recorded before pointer_down() runs, so the press is already tracked whatever the control
    // does in response.
    presses_.push_back({touch.finger_id, Handle<Widget>(control), touch.position});
    deliver(*control, "press", [&] { control->pointer_down(pointer(world, touch.finger_id, touch.position)); });
}

void UiSystem::end_press(World& world, const Touch& touch, bool lifted) {
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [&](const Press& p) { return p.finger_id == touch.finger_id; });
    if (it == presses_.end()) return;
    // Copied out because the erase below invalidates the iterator. Erasing first also means the
    // press is over by the time the control hears of it.
    const Handle<Widget> handle = it->control;
    const Vec2 last_position = it->position;
    presses_.erase(it);
    Widget* control = handle.get();
    if (!control) return;
    if (lifted) {
        // Runs the full hit test again, so `over` is false when another widget now covers the
        // control, and true when the finger lifts on a child such as a button's icon.
        const bool over = control_at(world, touch.position) == control;
        deliver(*control, "release", [&] { control->pointer_up(pointer(world, touch.finger_id, touch.position), over); });
    } else {
        deliver(*control, "cancel", [&] { control->pointer_cancel(pointer(world, touch.finger_id, last_position)); });
    }
}

// Draws nothing itself; it closes the GUI pass, whose labels last_labels() then returns.
void UiSystem::render(World& /*world*/) { gui_.finish_pass(); }

ImmediateGui* immediate_gui(World& world) {
    UiSystem* ui = world.system<UiSystem>();
    return ui ? &ui->gui() : nullptr;
}

}  // namespace engine
