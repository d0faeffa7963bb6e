#pragma once
// The base of every component. Components are plain classes: public fields set
// by scene builders, defaults from the constructor, and the hooks below, which
// the engine calls at fixed moments of the frame (see World).

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/math.h"

namespace engine {

class Object;
class Transform;
class World;
class Clock;
class Random;
class Input;
class Routine;
class Collider;
struct Collision;
class Wiring;

// Every concrete component names itself once with this, which gives it the
// copy used when a template is cloned and its type name for log lines.
#define ENGINE_COMPONENT(Type)                                                            \
public:                                                                                   \
    std::unique_ptr<::engine::Component> clone_component() const override {              \
        return std::make_unique<Type>(*this);                                            \
    }                                                                                     \
    std::string type_name() const override { return #Type; }                              \
                                                                                          \
private:

class Component {
public:
    Component();
    // A copy takes the fields and the enabled flag, never the engine's state.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    virtual std::unique_ptr<Component> clone_component() const = 0;
    virtual std::string type_name() const = 0;

    Object& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    Clock& clock() const;
    Random& random() const;
    Input& input() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool value);
    // Enabled, on an object active in the hierarchy of a running scene.
    bool is_active_and_enabled() const { return live_enabled_; }
    bool started() const { return started_; }

    // Receives a named message sent to this object or a descendant; returns
    // whether this component handles that name.
    virtual bool on_message(std::string_view name, const std::any& argument);

    // Tells the wiring check (engine/core/wiring.h) which references this
    // component needs and which of its lists must not be empty.
    virtual void check_wiring(Wiring& /*wiring*/) const {}

    // Components on the same object and around it.
    template <class T>
    T* get_component() const;
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const;
    template <class T>
    T* get_component_in_parent() const;

    // Timed routines, owned by this component and started under a name.
    void start_routine(std::string name, Routine routine);
    // Stops every routine of that name on this component.
    void stop_routines(std::string_view name);
    void stop_all_routines();
    bool has_routine(std::string_view name) const;

    // A delayed call of an operation by name, after scaled seconds.
    void invoke(std::string name, float delay, std::function<void()> call);
    void invoke_repeating(std::string name, float delay, float rate, std::function<void()> call);
    void cancel_invoke(std::string_view name);
    void cancel_all_invokes();
    bool is_invoking(std::string_view name) const;

private:
    friend class World;
    friend class Object;
    friend class RoutineScheduler;
    friend class DelayedCalls;
    friend const std::shared_ptr<Anchor>& detail::anchor_of(const Component&);

    // Hooks. A hook that is not overridden marks itself unused on its first
    // call, so the frame loop stops calling it.
    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_start() {}
    virtual void update() { unused_hooks_ |= hook_update; }
    virtual void fixed_update() { unused_hooks_ |= hook_fixed_update; }
    virtual void late_update() { unused_hooks_ |= hook_late_update; }
    virtual void on_gui() { unused_hooks_ |= hook_gui; }
    virtual void on_animator_ik(int /*layer*/) {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_trigger_exit(Collider& /*other*/) {}
    virtual void on_collision_enter(const Collision& /*collision*/) {}
    virtual void on_application_quit() {}

    static constexpr std::uint8_t hook_update = 1;
    static constexpr std::uint8_t hook_fixed_update = 2;
    static constexpr std::uint8_t hook_late_update = 4;
    static constexpr std::uint8_t hook_gui = 8;
    static constexpr int hook_passes = 4;

    Object* object_ = nullptr;
    std::shared_ptr<Anchor> anchor_;
    bool enabled_ = true;
    bool created_ = false;
    bool live_enabled_ = false;
    bool started_ = false;
    bool destroying_ = false;
    std::uint8_t unused_hooks_ = 0;
    int running_index_ = -1;
    // Its place in the frame's list of each hook it uses (update, fixed update, late update, GUI).
    int pass_index_[hook_passes] = {-1, -1, -1, -1};
    int routine_count_ = 0;
    int invoke_count_ = 0;
};

}  // namespace engine

#include "engine/core/object.h"

namespace engine {
template <class T>
T* Component::get_component() const {
    return object_->get_component<T>();
}
template <class T>
T* Component::get_component_in_children(bool include_inactive) const {
    return object_->get_component_in_children<T>(include_inactive);
}
template <class T>
T* Component::get_component_in_parent() const {
    return object_->get_component_in_parent<T>();
}
}  // namespace engine
