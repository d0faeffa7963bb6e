#pragma once
// The engine instance: the active scene, the objects that survive scene
// loads, the template store, the clock, input, the random source, routines and
// delayed calls, and the frame that calls every component's hooks in order:
//
//   input (and the systems' input pass) -> pending started hooks -> physics steps (each: step hooks, simulate,
//   contact hooks) -> pending started hooks -> frame updates -> due routines and
//   delayed calls -> the systems' update (navigation agents walk, with the
//   frame's scaled step) -> animation and IK -> late updates -> GUI pass and
//   render -> end of frame (destructions, then a requested scene load).
//
// So a destination set in a frame update or a routine is walked toward in the
// same frame, animation poses the body where it walked to, and a late update
// sees it there.
//
// Every hook runs inside an error boundary: an exception is logged with the
// component's and the hook's names and the frame goes on.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/system.h"
#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/time/clock.h"
#include "engine/time/delayed_calls.h"
#include "engine/time/routine.h"

namespace engine {

class World {
public:
    explicit World(std::uint32_t random_seed = 1);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    Clock& clock() { return clock_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    SceneManager& scenes() { return scene_manager_; }
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayed_calls() { return delayed_calls_; }

    Scene& scene() const { return *scene_; }
    Scene& persistent_scene() const { return *persistent_; }
    // Templates live outside every scene: no hooks run on them and no search finds them.
    Scene& templates() { return *templates_; }

    // Loads a scene of the build list at once (start-up); returns false, with
    // an error line, if it is not in the list.
    bool load_scene_now(int build_index);
    bool load_scene_now(std::string_view name);
    // Replaces the active scene by one filled by `builder` and activates it:
    // every object's created/enabled hooks run before any started hook.
    Scene& load_scene_now(std::string name, const SceneBuilder& builder, int build_index = -1);

    // One frame that took `real_dt` real seconds.
    void tick(float real_dt);
    std::uint64_t frame_count() const { return clock_.frame_count(); }

    // Changes whenever a component goes live (enabled, on an active object of a
    // running scene) or stops being live, and when a root object moves to the
    // objects that survive scene loads. While it stays, a walk of the running
    // scenes finds the same live components in the same order, unless an
    // active object was given another active parent (no hook runs then: a
    // cache of the walk checks the parents it relies on).
    std::uint64_t hierarchy_revision() const { return hierarchy_revision_; }

    // The size in pixels of what the game is drawn on (the window, or the
    // headless frame). Screen points have their origin at the top left, y down.
    Vec2 screen_size() const { return screen_size_; }
    void set_screen_size(Vec2 pixels) { screen_size_ = pixels; }
    // How far in from each edge of the screen, in pixels, the part of it that
    // shows everything lies: a notch, a camera hole or rounded corners may
    // cover the rest. The interface keeps its controls inside (see Widget).
    struct SafeAreaInsets {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        bool operator==(const SafeAreaInsets&) const = default;
    };
    SafeAreaInsets safe_area_insets() const { return safe_area_insets_; }
    void set_safe_area_insets(SafeAreaInsets pixels) { safe_area_insets_ = pixels; }

    // A deep copy of `original` with its children and components, named
    // "<name>(Clone)", created and enabled at once. References inside the
    // copied hierarchy point at the copy; references outside keep their targets.
    Object& instantiate(const Object& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
    Object& instantiate(const Object& original, Transform* parent = nullptr);
    // Destroyed at the end of the frame, or once `delay` scaled seconds have passed.
    void destroy(Object& object, float delay = 0.0f);
    void destroy(Component& component, float delay = 0.0f);
    // Moves a root object (or the root of the given one) to the objects that survive scene loads.
    void dont_destroy_on_load(Object& object);

    // Searches over active objects of the active scene, then of the surviving ones.
    // A type that nothing derives from (declared final) is looked up in the
    // world's index of components by type, so a scene's one manager is found
    // without walking thousands of objects; the walk still decides between
    // several candidates (the first in hierarchy order) and serves other types.
    template <class T>
    T* find_first() const {
        if constexpr (std::is_final_v<T>) {
            const IndexedFind indexed = find_indexed(typeid(T));
            if (indexed.decided) return static_cast<T*>(indexed.component);
        }
        if (T* found = scene_->find_first<T>()) return found;
        return persistent_->find_first<T>();
    }
    // Every component of a final type on an active object of the active or
    // the surviving scene, from the index, in no particular order.
    template <class T>
        requires std::is_final_v<T>
    std::vector<T*> find_all_unordered() const {
        std::vector<T*> out;
        for (Component* c : indexed(typeid(T))) out.push_back(static_cast<T*>(c));
        return out;
    }
    Object* find(std::string_view name) const;
    Object* find_with_tag(std::string_view tag) const;
    std::vector<Object*> find_all_with_tag(std::string_view tag) const;

    // A world holds at most one system of each type: a second one would
    // deliver every touch, sound or step twice. Adding one throws
    // std::logic_error. Systems are called in the order they were added.
    template <class T>
    T& add_system(std::unique_ptr<T> system) {
        T& ref = *system;
        add_system_of_type(std::type_index(typeid(ref)), std::move(system));
        return ref;
    }
    // The system of exactly this type, or null.
    template <class T>
    T* system() const {
        const auto found = systems_by_type_.find(std::type_index(typeid(T)));
        return found == systems_by_type_.end() ? nullptr : static_cast<T*>(found->second);
    }
    // The system of this type, added (made from `args`) when the world has none yet.
    template <class T, class... Args>
    T& ensure_system(Args&&... args) {
        if (T* existing = system<T>()) return *existing;
        return add_system(std::make_unique<T>(std::forward<Args>(args)...));
    }

    // Called by backends: hooks that systems deliver.
    void call_animator_ik(Component& component, int layer);
    void dispatch_trigger_enter(Object& object, Collider& other);
    void dispatch_trigger_exit(Object& object, Collider& other);
    void dispatch_collision_enter(Object& object, const Collision& collision);

    // Runs every application-quit hook and records the request.
    void quit();
    bool quit_requested() const { return quit_requested_; }

    // Engine side, used by objects and components.
    void on_active_changed(Object& object, bool now_active);
    void on_component_attached(Component& component);
    void on_enabled_changed(Component& component);

private:
    template <class F>
    void guarded(Component& c, const char* hook, F&& call);
    void activate(Object& root);
    void deactivate(Object& root);
    void enable(Component& c);
    void disable(Component& c, bool stop_routines);
    void run_pending_starts();
    void add_running(Component& c);
    void remove_running(Component& c);
    void compact_running();
    void end_of_frame();
    void destroy_now(Object& object);
    void destroy_now(Component& component);
    void unload(Scene& scene);

    // Every component ever attached, by its own type, as weak anchors; the
    // destroyed ones are dropped as they are met and at each scene load.
    struct IndexedFind {
        Component* component = nullptr;
        bool decided = false;  // false: several candidates, walk the hierarchy
    };
    IndexedFind find_indexed(const std::type_info& type) const;
    std::vector<Component*> indexed(const std::type_info& type) const;
    template <class Each>
    void each_indexed(const std::type_info& type, Each&& each) const;
    void index_component(const Component& c);
    void prune_component_index();
    mutable std::unordered_map<std::type_index, std::vector<std::shared_ptr<Anchor>>> components_by_type_;

    Clock clock_;
    Random random_;
    Input input_;
    SceneManager scene_manager_;
    RoutineScheduler routines_{clock_};
    DelayedCalls delayed_calls_{clock_};
    std::unique_ptr<Scene> templates_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> scene_;
    void add_system_of_type(std::type_index type, std::unique_ptr<System> system);

    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, System*> systems_by_type_;

    std::vector<Handle<Component>> pending_starts_;
    // The hook bit of each pass: 0 update, 1 fixed update, 2 late update, 3 GUI.
    static std::uint8_t pass_hook(int pass);
    template <class F>
    void run_pass(int pass, F&& call);

    std::vector<Component*> running_;
    std::size_t running_holes_ = 0;
    // For each of the update, fixed update, late update and GUI hooks, the
    // running components that use it, in the order they began running: a
    // pass never visits the many components without that hook.
    struct Pass {
        std::vector<Component*> components;
        std::size_t holes = 0;
    };
    Pass passes_[Component::hook_passes];

    struct PendingDestroy {
        Handle<Object> object;
        Handle<Component> component;
        double due;
    };
    std::vector<PendingDestroy> pending_destroys_;
    bool quit_requested_ = false;
    std::uint64_t hierarchy_revision_ = 0;
    Vec2 screen_size_{1280.0f, 720.0f};
    SafeAreaInsets safe_area_insets_;
};

}  // namespace engine
