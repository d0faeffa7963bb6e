/*
 * Routes touches to controls and keeps the draw order that both hit testing and drawing rely on.
 * Each input pass first cancels presses that lost their finger or control, then turns the frame's
 * touches into calls on the pressed control, found by testing the kept order from front to back.
 * That order is rebuilt on demand when one of its recorded conditions no longer holds. Controls
 * run arbitrary code, so presses are held through handles and updated before a control is called.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <exception>
#include <string>
#include <tuple>

#include "engine/core/error_boundary.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

// Where an object stands in its scene's hierarchy order: its root's place
// among the roots, then each one's place among its siblings, down to it.
std::vector<int> hierarchy_position(const Object& object) {
    // Collected from the object up, then reversed so the root's place leads. The first child of
    // the second root gives {1, 0}.
    std::vector<int> path;
    for (const Object* at = &object; at; at = at->parent()) {
        const Object* parent = at->parent();
        const int count = parent ? parent->child_count() : at->scene().root_count();
        for (int i = 0; i < count; ++i)
            if (&(parent ? parent->child(i) : at->scene().root(i)) == at) {
                path.push_back(i);
                break;
            }
    }
    std::reverse(path.begin(), path.end());
    return path;
}

template <class Spine>
void collect_widgets(Object& o, const Object& canvas_object, std::vector<Widget*>& out, std::vector<Spine>& spine) {
    // An inactive object cuts off its whole subtree, whatever the state of the objects in it.
    if (!o.active_self()) return;
    // A canvas inside another one draws in its own place in the canvas order.
    if (&o != &canvas_object && o.get_component<Canvas>()) return;
    // Recorded even when the object carries no widget, because giving it another parent would move
    // the widgets below it.
    spine.push_back({Handle<Object>(o), o.parent()});
    for (const auto& component : o.components())
        if (auto* w = dynamic_cast<Widget*>(component.get()); w && w->is_active_and_enabled()) out.push_back(w);
    // Children follow their parent's own widgets, which puts them later in the list and so on top.
    for (int i = 0; i < o.child_count(); ++i) collect_widgets(o.child(i), canvas_object, out, spine);
}

}  // namespace

void UiSystem::add_canvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiSystem::remove_canvas(const Canvas& canvas) { std::erase(canvases_, &canvas); }

bool UiSystem::order_holds(const World& world) const {
    if (!order_made_ || world.hierarchy_revision() != order_revision_) return false;
    // sort_order is a plain public field, so a write to it shows only by comparing it with the
    // recorded value.
    for (const auto& [canvas, sort_order] : sort_orders_)
        if (canvas->sort_order != sort_order) return false;
    for (const Spine& s : spine_) {
        const Object* o = s.object.get();
        // A destroyed object leaves its handle empty. The stored parent is only compared, never
        // dereferenced, so it may outlive the object it pointed to.
        if (!o || o->parent() != s.parent) return false;
    }
    return true;
}

void UiSystem::make_order(World& world) const {
    // The walk runs once; afterwards add_canvas alone extends the list. Canvases that signed in
    // before the walk are skipped as known, or their widgets would be listed twice.
    if (!canvases_found_) {
        for (const Scene* scene : {&world.scene(), &world.persistent_scene()})
            scene->for_each_object([&](Object& o) {
                for (Canvas* c : o.get_components<Canvas>()) {
                    const bool known = std::find(canvases_.begin(), canvases_.end(), c) != canvases_.end();
                    if (c->is_active_and_enabled() && !known) canvases_.push_back(c);
                }
            });
        canvases_found_ = true;
    }
    struct Ranked {
        Canvas* canvas;
        int sort_order;
        int scene;
        std::vector<int> position;
    };
    std::vector<Ranked> ranked;
    for (Canvas* c : canvases_)
        ranked.push_back({c, c->sort_order, &c->object().root().scene() == &world.scene() ? 0 : 1,
                          hierarchy_position(c->object())});
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        // Positions compare element by element and a prefix sorts first: {0}, then {0, 2}, then
        // {1}. A canvas nested in another therefore draws after it when both have the same sort
        // order and scene.
        return std::tie(a.sort_order, a.scene, a.position) < std::tie(b.sort_order, b.scene, b.position);
    });
    order_.clear();
    spine_.clear();
    sort_orders_.clear();
    for (const Ranked& r : ranked) {
        sort_orders_.emplace_back(r.canvas, r.sort_order);
        Object& root = r.canvas->object();
        // The ancestors above the canvas count too: moving one of them can change the canvas's
        // place among equals.
        for (Object* above = root.parent(); above; above = above->parent())
            spine_.push_back({Handle<Object>(*above), above->parent()});
        collect_widgets(root, root, order_, spine_);
    }
    order_revision_ = world.hierarchy_revision();
    order_made_ = true;
    ++orders_made_;
}

const std::vector<Widget*>& UiSystem::widgets_in_draw_order(World& world) const {
    if (!order_holds(world)) make_order(world);
    return order_;
}

Widget* UiSystem::hit_test(World& world, Vec2 screen_point) const {
    const std::vector<Widget*>& widgets = widgets_in_draw_order(world);
    // The list runs back to front, so walking it in reverse meets the topmost widget first.
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if ((*it)->raycast_target && (*it)->screen_rect(world.screen_size()).contains(screen_point)) return *it;
    return nullptr;
}

// The control that takes a press at this point: the widget hit, or the nearest
// control above it up to its canvas (a button's icon presses the button).
Widget* UiSystem::control_at(World& world, Vec2 screen_point) const {
    Widget* hit = hit_test(world, screen_point);
    if (!hit) return nullptr;
    // If no control turns up, the touch is swallowed: the widget hit still covers whatever lies
    // under it.
    for (Object* o = &hit->object(); o; o = o->parent()) {
        for (Widget* w : o->get_components<Widget>())
            if (w->is_control() && w->is_active_and_enabled()) return w;
        // Tested after the object's widgets, so a control on the canvas object itself can still
        // take the press.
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
    // Ended presses are only gathered here and told afterwards, so no control code runs while
    // presses_ is being edited. The loop below reads each handle again, since one cancel may
    // destroy the next control.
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
                // A finger that landed on no control has no press, and sliding onto one later does
                // not start one.
                if (it == presses_.end()) break;
                it->position = t.position;
                // Moves go to the control first pressed, without a new hit test, so a drag carries
                // on outside its rectangle.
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
    // Stored before pointer_down runs, so the press is already on record whatever that call does.
    presses_.push_back({touch.finger_id, Handle<Widget>(control), touch.position});
    deliver(*control, "press", [&] { control->pointer_down(pointer(world, touch.finger_id, touch.position)); });
}

void UiSystem::end_press(World& world, const Touch& touch, bool lifted) {
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [&](const Press& p) { return p.finger_id == touch.finger_id; });
    if (it == presses_.end()) return;
    // Copied out because erase invalidates the iterator, and the press must be gone before the
    // control is called.
    const Handle<Widget> handle = it->control;
    const Vec2 last_position = it->position;
    presses_.erase(it);
    Widget* control = handle.get();
    if (!control) return;
    if (lifted) {
        // Resolved the same way as a press, so lifting over a button's icon counts as over the
        // button, while lifting over another widget that covers it does not.
        const bool over = control_at(world, touch.position) == control;
        deliver(*control, "release", [&] { control->pointer_up(pointer(world, touch.finger_id, touch.position), over); });
    } else {
        // A cancel reports the position stored at the last press or move, not the one in the
        // touch.
        deliver(*control, "cancel", [&] { control->pointer_cancel(pointer(world, touch.finger_id, last_position)); });
    }
}

void UiSystem::render(World& /*world*/) { gui_.finish_pass(); }

ImmediateGui* immediate_gui(World& world) {
    UiSystem* ui = world.system<UiSystem>();
    return ui ? &ui->gui() : nullptr;
}

}  // namespace engine
