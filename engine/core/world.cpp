/*
 * Runs the component life cycle and the frame. A component is created, enabled, queued for
 * on_start and only then added to the running lists that tick walks; disabling takes it out again.
 * Hooks may change the hierarchy at any moment, so the code copies lists before calling them,
 * rechecks flags afterwards and blanks slots in the running lists, which are compacted at the end
 * of the frame. Requested destruction and scene loads wait for that point too. An index by type,
 * built on anchors, serves component lookups.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/error_boundary.h"
#include "engine/core/type_name.h"

namespace engine {

namespace {
// Objects of the subtree under `root` that are active in the hierarchy, in
// hierarchy order. Collected first because hooks may rearrange the hierarchy.
void collect_active(Object& object, std::vector<Object*>& out) {
    if (!object.active_self()) return;
    out.push_back(&object);
    for (int i = 0; i < object.child_count(); ++i) collect_active(object.child(i), out);
}

// Includes inactive objects, whose components may have been created earlier and still need their
// on_destroy.
void collect_all(Object& object, std::vector<Object*>& out) {
    out.push_back(&object);
    for (int i = 0; i < object.child_count(); ++i) collect_all(object.child(i), out);
}
}  // namespace

// The persistent scene is never loaded, so it is set running here. The template scene is left not
// running, which keeps activation hooks from its objects.
World::World(std::uint32_t random_seed)
    : random_(random_seed),
      templates_(std::make_unique<Scene>(*this, "templates", -1)),
      persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1)),
      scene_(std::make_unique<Scene>(*this, "untitled", -1)) {
    persistent_->running_ = true;
}

World::~World() {
    // Scenes go first: destroying their objects stops routines and delayed calls
    // while the schedulers still exist.
    unload(*scene_);
    unload(*persistent_);
    templates_.reset();
    scene_.reset();
    persistent_.reset();
}

// Allows one system per type and throws on a second. systems_ owns the system and fixes the call
// order; the map only points at it, so the pointer is taken before the move.
void World::add_system_of_type(std::type_index type, std::unique_ptr<System> system) {
    if (systems_by_type_.count(type))
        throw std::logic_error("the world has a " + demangle(type.name()) + " already");
    systems_by_type_.emplace(type, system.get());
    systems_.push_back(std::move(system));
}

// Component hooks are called through here, so that guard receives the component type, the hook and
// the object's name with each call.
template <class F>
void World::guarded(Component& c, const char* hook, F&& call) {
    guard(c.type_name(), hook, c.object().name(), std::forward<F>(call));
}

bool World::load_scene_now(int build_index) {
    if (build_index < 0 || build_index >= scene_manager_.scene_count()) {
        log::error("Scene with build index " + std::to_string(build_index) + " is not in the build list");
        return false;
    }
    const auto& entry = scene_manager_.entries_[static_cast<std::size_t>(build_index)];
    load_scene_now(entry.name, entry.builder, build_index);
    return true;
}

bool World::load_scene_now(std::string_view name) {
    const int index = scene_manager_.index_of(name);
    if (index < 0) {
        log::error("Scene '" + std::string(name) + "' is not in the build list");
        return false;
    }
    return load_scene_now(index);
}

// Tears the old scene down completely before the new one exists. The builder fills a scene that is
// not yet running, so no hook runs until every object it made is in place, and a hook can find
// objects built after its own. Systems hear of the scene last, after activation.
Scene& World::load_scene_now(std::string name, const SceneBuilder& builder, int build_index) {
    unload(*scene_);
    prune_component_index();
    scene_ = std::make_unique<Scene>(*this, name, build_index);
    scene_manager_.active_name_ = name;
    scene_manager_.active_index_ = build_index;
    if (builder) builder(*scene_);
    scene_->running_ = true;
    // Hooks run by activate may add or move roots, so the loop works on a copy.
    std::vector<Object*> roots;
    for (const auto& r : scene_->roots_) roots.push_back(r.get());
    for (Object* r : roots)
        if (r->active_self() && !r->destroying_) activate(*r);
    for (const auto& s : systems_) s->scene_loaded(*this, *scene_);
    return *scene_;
}

// Works on a copy because destroy_now takes each root out of the scene's list. Objects moved to
// the persistent scene are no longer among these roots and survive.
void World::unload(Scene& scene) {
    std::vector<Object*> roots;
    for (const auto& r : scene.roots_) roots.push_back(r.get());
    for (Object* r : roots) destroy_now(*r);
    scene.running_ = false;
}

// --- activation -------------------------------------------------------------

void World::on_active_changed(Object& object, bool now_active) {
    if (!object.scene().running()) return;
    if (now_active) {
        activate(object);
    } else {
        deactivate(object);
    }
}

// Goes object by object, and within one object creates and enables a component before touching the
// next, so the second component's on_create comes after the first one's on_enable. A disabled
// component on an active object is still created.
void World::activate(Object& root) {
    std::vector<Object*> objects;
    collect_active(root, objects);
    for (Object* o : objects) {
        // Indexed, with the size read each round, because a hook may add components to this
        // object.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            // Checked again for each component, since an earlier hook may have switched the object
            // off or begun destroying it.
            if (!o->active_in_hierarchy() || o->destroying_) break;
            Component& c = *o->components_[i];
            if (c.destroying_) continue;
            if (!c.created_) {
                // Set before the call, so a hook that leads back here cannot create the component
                // twice.
                c.created_ = true;
                guarded(c, "on_create", [&] { c.on_create(); });
            }
            if (c.enabled_ && !c.live_enabled_ && o->active_in_hierarchy()) enable(c);
        }
    }
}

void World::deactivate(Object& root) {
    std::vector<Object*> objects;
    // The root's own flag may already be off; what was live under it is what its children show.
    objects.push_back(&root);
    for (int i = 0; i < root.child_count(); ++i) collect_active(root.child(i), objects);
    for (Object* o : objects)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.live_enabled_) {
                disable(c, true);
            } else {
                routines_.stop_all(c);  // a disabled component's routines end with its object too
            }
        }
}

void World::enable(Component& c) {
    c.live_enabled_ = true;
    ++hierarchy_revision_;
    guarded(c, "on_enable", [&] { c.on_enable(); });
    // on_enable may have disabled its own component; it must then not be queued or run.
    if (!c.live_enabled_) return;
    if (!c.started_) {
        // Disabling and enabling again before the start queues it twice. run_pending_starts skips
        // the second entry because started_ is set by then.
        pending_starts_.emplace_back(c);
    } else {
        add_running(c);
    }
}

// The component leaves the running lists before on_disable, so it gets no further pass calls even
// if that hook enables others. Routines end when the object goes inactive or is destroyed, but not
// when only the component is switched off.
void World::disable(Component& c, bool stop_routines) {
    c.live_enabled_ = false;
    ++hierarchy_revision_;
    remove_running(c);
    guarded(c, "on_disable", [&] { c.on_disable(); });
    if (stop_routines) routines_.stop_all(c);
}

// On an inactive object or in a scene that is not running, the component is only indexed; activate
// creates it later.
void World::on_component_attached(Component& c) {
    index_component(c);
    Object& o = c.object();
    if (!o.scene().running() || !o.active_in_hierarchy()) return;
    c.created_ = true;
    guarded(c, "on_create", [&] { c.on_create(); });
    // All conditions are tested again because on_create may have disabled the component, enabled
    // it already or switched its object off.
    if (c.enabled_ && !c.live_enabled_ && !c.destroying_ && o.active_in_hierarchy()) enable(c);
}

void World::on_enabled_changed(Component& c) {
    Object& o = c.object();
    if (!o.scene().running() || !o.active_in_hierarchy() || c.destroying_) return;
    if (c.enabled_ && !c.live_enabled_) {
        // Reached when another component's hook enables this one before activate has come to it;
        // activate then finds it created and live and passes over it.
        if (!c.created_) {
            c.created_ = true;
            guarded(c, "on_create", [&] { c.on_create(); });
        }
        enable(c);
    } else if (!c.enabled_ && c.live_enabled_) {
        // Disabling a component leaves its routines running.
        disable(c, false);
    }
}

// Swapping the queue out lets on_start enable further components: they form the next batch and
// start within the same call.
void World::run_pending_starts() {
    while (!pending_starts_.empty()) {
        std::vector<Handle<Component>> batch;
        batch.swap(pending_starts_);
        for (const auto& h : batch) {
            Component* c = h.get();
            // A component disabled before its start is dropped here; enabling it later queues it
            // again.
            if (!c || c->started_ || !c->live_enabled_ || c->destroying_) continue;
            c->started_ = true;
            guarded(*c, "on_start", [&] { c->on_start(); });
            if (c->live_enabled_) add_running(*c);
        }
    }
}

// The pass numbers used by tick: 0 update, 1 fixed_update, 2 late_update, 3 on_gui. They also
// index passes_ and pass_index_, so the order must match in all of these.
std::uint8_t World::pass_hook(int pass) {
    constexpr std::uint8_t hooks[Component::hook_passes] = {Component::hook_update, Component::hook_fixed_update,
                                                            Component::hook_late_update, Component::hook_gui};
    return hooks[pass];
}

// Records the component's slot in each list so that remove_running can find it without a search.
// Passes whose hook is known to be unused are left out and keep index -1.
void World::add_running(Component& c) {
    if (c.running_index_ >= 0) return;
    c.running_index_ = static_cast<int>(running_.size());
    running_.push_back(&c);
    for (int p = 0; p < Component::hook_passes; ++p) {
        if (c.unused_hooks_ & pass_hook(p)) continue;
        c.pass_index_[p] = static_cast<int>(passes_[p].components.size());
        passes_[p].components.push_back(&c);
    }
}

// Blanks slots instead of erasing, because a pass may be walking the list by index. Removing B
// from [A, B, C] leaves [A, null, C].
void World::remove_running(Component& c) {
    if (c.running_index_ < 0) return;
    running_[static_cast<std::size_t>(c.running_index_)] = nullptr;
    c.running_index_ = -1;
    ++running_holes_;
    for (int p = 0; p < Component::hook_passes; ++p) {
        if (c.pass_index_[p] < 0) continue;
        passes_[p].components[static_cast<std::size_t>(c.pass_index_[p])] = nullptr;
        c.pass_index_[p] = -1;
        ++passes_[p].holes;
    }
}

// Must not run during a pass, since it shifts slots. [A, null, C] becomes [A, C] and C's index
// goes from 2 to 1; the order is kept.
void World::compact_running() {
    if (running_holes_ != 0) {
        std::erase(running_, nullptr);
        for (std::size_t i = 0; i < running_.size(); ++i) running_[i]->running_index_ = static_cast<int>(i);
        running_holes_ = 0;
    }
    for (int p = 0; p < Component::hook_passes; ++p) {
        Pass& pass = passes_[p];
        if (pass.holes == 0) continue;
        std::erase(pass.components, nullptr);
        for (std::size_t i = 0; i < pass.components.size(); ++i)
            pass.components[i]->pass_index_[p] = static_cast<int>(i);
        pass.holes = 0;
    }
}

// --- the frame ----------------------------------------------------------------

// Components that begin running during the pass wait for the next one. A
// component whose hook turns out not to be overridden leaves the pass.
template <class F>
void World::run_pass(int pass, F&& call) {
    std::vector<Component*>& list = passes_[pass].components;
    // The length is fixed at the start, so components appended by a hook wait. Indexing stays
    // valid if appending reallocates the list.
    for (std::size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        if (!c) continue;
        call(*c);
        // The slot is compared because the hook may have removed the component already; blanking
        // it again would count one hole twice.
        if ((c->unused_hooks_ & pass_hook(pass)) && list[i] == c) {
            list[i] = nullptr;
            c->pass_index_[pass] = -1;
            ++passes_[pass].holes;
        }
    }
}

// One frame, in a fixed order that systems and components rely on: input, starts, physics steps,
// updates, routines and delayed calls, system update and animation, late updates, on_gui, render,
// and cleanup last.
void World::tick(float real_dt) {
    clock_.begin_frame(real_dt);
    input_.begin_frame();
    for (const auto& s : systems_) s->input(*this);
    run_pending_starts();

    while (clock_.begin_fixed_step()) {
        run_pass(1, [&](Component& c) { guarded(c, "fixed_update", [&] { c.fixed_update(); }); });
        for (const auto& s : systems_) s->physics_step(*this, clock_.fixed_delta_time());
        routines_.resume_after_physics_step();
        clock_.end_fixed_step();
    }
    // Components enabled during the physics steps start here and so join this frame's update.
    // Those first enabled in update start next frame.
    run_pending_starts();

    run_pass(0, [&](Component& c) { guarded(c, "update", [&] { c.update(); }); });
    routines_.resume_due();
    delayed_calls_.run_due();
    for (const auto& s : systems_) s->update(*this, clock_.delta_time());
    // A separate loop, so every system has finished its update before any of them animates.
    for (const auto& s : systems_) s->animate(*this, clock_.delta_time());
    run_pass(2, [&](Component& c) { guarded(c, "late_update", [&] { c.late_update(); }); });
    run_pass(3, [&](Component& c) { guarded(c, "on_gui", [&] { c.on_gui(); }); });
    for (const auto& s : systems_) s->render(*this);
    end_of_frame();
}

void World::end_of_frame() {
    if (!pending_destroys_.empty()) {
        // The small margin keeps rounding from pushing a destroy into the next frame. A request at
        // time 2.0 with delay 0.5 is due at 2.5, on the first frame whose time reaches it.
        const double now = clock_.frame_time() + 1e-6;
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : pending_destroys_) (p.due <= now ? due : later).push_back(std::move(p));
        // Stored before anything is destroyed, so requests made by on_destroy hooks land in the
        // new list and wait for a later frame's end.
        pending_destroys_ = std::move(later);
        for (auto& p : due) {
            // The handle is looked up now because an earlier entry may have destroyed the object,
            // for example along with its parent.
            if (Object* o = p.object.get()) destroy_now(*o);
            if (Component* c = p.component.get()) destroy_now(*c);
        }
    }
    compact_running();
    if (auto index = scene_manager_.pending_) {
        // Cleared before loading, so a load requested by a hook of the new scene stays pending for
        // the next frame.
        scene_manager_.pending_.reset();
        const auto& entry = scene_manager_.entries_[static_cast<std::size_t>(*index)];
        // Name and builder are copied because code run by the load may add scenes and reallocate
        // the entries.
        const std::string name = entry.name;
        const SceneBuilder builder = entry.builder;
        load_scene_now(name, builder, *index);
        // Unloading blanked the slots of the old scene's running components.
        compact_running();
    }
}

// --- creation and destruction -----------------------------------------------

namespace {
// Redirects references while cloning: an anchor inside the copied tree maps to its copy, any other
// is returned as it is, so references to outside objects stay shared with the original.
class CloneMap final : public detail::CloneRemap {
public:
    std::unordered_map<const Anchor*, std::shared_ptr<Anchor>> anchors;
    std::shared_ptr<Anchor> map(const std::shared_ptr<Anchor>& original) const override {
        auto it = anchors.find(original.get());
        return it == anchors.end() ? original : it->second;
    }
};

// Puts the previous remap back on leaving the scope, also on an exception, so clones can nest.
struct ScopedRemap {
    explicit ScopedRemap(const detail::CloneRemap& remap) : outer(detail::active_clone_remap()) {
        detail::set_active_clone_remap(&remap);
    }
    ~ScopedRemap() { detail::set_active_clone_remap(outer); }
    const detail::CloneRemap* outer;
};
}  // namespace

Object& World::instantiate(const Object& original, Transform* parent) {
    const Transform& t = original.transform();
    return instantiate(original, t.position(), t.rotation(), parent);
}

// Copies in two phases, objects first and components second, then links the copy, poses it and
// activates it. If one component refers to a sibling copied after it, the sibling's new anchor is
// already in the map.
Object& World::instantiate(const Object& original, Vec3 position, Quat rotation, Transform* parent) {
    Scene& target = parent ? parent->object().scene() : *scene_;
    CloneMap remap;
    struct Pending {
        const Component* original;
        Object* copy_owner;
        std::shared_ptr<Anchor> anchor;
    };
    std::vector<Pending> components;

    // First the object tree, so that every anchor of the copy exists before any
    // component is copied.
    std::function<std::unique_ptr<Object>(const Object&)> copy_tree = [&](const Object& src) {
        auto copy = std::make_unique<Object>(target, src.name_);
        copy->tag_ = src.tag_;
        copy->layer_ = src.layer_;
        copy->active_self_ = src.active_self_;
        copy->transform_.set_local_position(src.transform_.local_position());
        copy->transform_.set_local_rotation(src.transform_.local_rotation());
        copy->transform_.set_local_scale(src.transform_.local_scale());
        remap.anchors[src.anchor_.get()] = copy->anchor_;
        for (const auto& c : src.components_) {
            // A component being destroyed is not copied or mapped, so a reference to it keeps the
            // original anchor.
            if (c->destroying_) continue;
            auto anchor = std::make_shared<Anchor>();
            remap.anchors[c->anchor_.get()] = anchor;
            components.push_back({c.get(), copy.get(), anchor});
        }
        for (const auto& child : src.children_) {
            auto child_copy = copy_tree(*child);
            child_copy->parent_ = copy.get();
            copy->children_.push_back(std::move(child_copy));
        }
        return copy;
    };
    std::unique_ptr<Object> root = copy_tree(original);
    {
        ScopedRemap scope(remap);
        for (auto& p : components) {
            std::unique_ptr<Component> c = p.original->clone_component();
            // Gives the clone the anchor that was mapped for it, so redirected references lead to
            // this component once the anchor points at it.
            c->anchor_ = p.anchor;
            p.anchor->component = c.get();
            c->object_ = p.copy_owner;
            c->enabled_ = p.original->enabled_;
            index_component(*c);
            p.copy_owner->components_.push_back(std::move(c));
        }
    }
    // Only the top object is renamed: "Crate" becomes "Crate(Clone)" and its children keep their
    // names.
    root->name_ += "(Clone)";
    Object& ref = *root;
    if (parent) {
        root->parent_ = &parent->object();
        parent->object().children_.push_back(std::move(root));
    } else {
        target.adopt_root(std::move(root));
    }
    // Must follow the linking, as the world pose is converted through the new parent. The scale
    // stays the original's local scale.
    ref.transform_.set_position_and_rotation(position, rotation);
    // Last, so hooks see the finished copy in its place. Copies made into a scene that is not
    // running get no hooks.
    if (target.running() && ref.active_in_hierarchy()) activate(ref);
    return ref;
}

// The object stays in use until end_of_frame finds it due, even with no delay; a negative delay
// counts as zero.
void World::destroy(Object& object, float delay) {
    pending_destroys_.push_back({Handle<Object>(object), {}, clock_.frame_time() + std::max(delay, 0.0f)});
}

void World::destroy(Component& component, float delay) {
    pending_destroys_.push_back({{}, Handle<Component>(component), clock_.frame_time() + std::max(delay, 0.0f)});
}

// Works in rounds over the whole subtree: mark every object, disable what is live, run on_destroy,
// then unlink. Each on_destroy can therefore still reach the others in memory, already disabled.
// The objects are freed when owned goes out of scope, after the list has been updated.
void World::destroy_now(Object& object) {
    // Ends repeated calls, including those a hook makes for an object in the same subtree.
    if (object.destroying_) return;
    std::vector<Object*> objects;
    collect_all(object, objects);
    for (Object* o : objects) o->destroying_ = true;
    for (Object* o : objects)
        for (const auto& c : o->components_)
            if (c->live_enabled_) disable(*c, true);
    for (Object* o : objects)
        for (const auto& c : o->components_) {
            c->destroying_ = true;
            routines_.stop_all(*c);
            delayed_calls_.cancel_all(*c);
            if (c->created_) guarded(*c, "on_destroy", [&] { c->on_destroy(); });
        }
    std::unique_ptr<Object> owned;
    if (Object* p = object.parent_) {
        auto it = std::find_if(p->children_.begin(), p->children_.end(),
                               [&](const auto& ch) { return ch.get() == &object; });
        owned = std::move(*it);
        p->children_.erase(it);
    } else {
        owned = object.scene().release_root(object);
    }
}

// The component is freed by the final erase, so the reference is dead once this returns.
void World::destroy_now(Component& component) {
    if (component.destroying_) return;
    if (component.live_enabled_) disable(component, true);
    component.destroying_ = true;
    routines_.stop_all(component);
    delayed_calls_.cancel_all(component);
    if (component.created_) guarded(component, "on_destroy", [&] { component.on_destroy(); });
    auto& list = component.object_->components_;
    std::erase_if(list, [&](const auto& c) { return c.get() == &component; });
}

// Moves the whole tree the object belongs to, not the object alone. No hooks run for the move
// itself, and its components keep their places in the running lists.
void World::dont_destroy_on_load(Object& object) {
    Object& r = object.root();
    if (&r.scene() == persistent_.get()) return;
    if (&r.scene() == templates_.get()) {
        log::warning("DontDestroyOnLoad on the template '" + r.name() + "' ignored");
        return;
    }
    std::unique_ptr<Object> owned = r.scene().release_root(r);
    persistent_->adopt_root(std::move(owned));
    ++hierarchy_revision_;
}

// Keyed by the component's actual class, so a lookup by a base class does not find derived ones
// here. The index stores anchors, and an entry whose anchor no longer points at a component counts
// as dead.
void World::index_component(const Component& c) { components_by_type_[std::type_index(typeid(c))].push_back(c.anchor_); }

void World::prune_component_index() {
    for (auto it = components_by_type_.begin(); it != components_by_type_.end();) {
        std::erase_if(it->second, [](const auto& a) { return a->component == nullptr; });
        it = it->second.empty() ? components_by_type_.erase(it) : std::next(it);
    }
}

// Calls `each` with every indexed component of the type on an active object
// of the running scenes until it returns false.
template <class Each>
void World::each_indexed(const std::type_info& type, Each&& each) const {
    const auto it = components_by_type_.find(std::type_index(type));
    if (it == components_by_type_.end()) return;
    auto& anchors = it->second;
    // Dead entries are dropped on lookup. The callback must not add components of this type, since
    // that would grow the list being walked.
    std::erase_if(anchors, [](const auto& a) { return a->component == nullptr; });
    for (const auto& a : anchors) {
        Component& c = *a->component;
        const Object& o = c.object();
        if (c.destroying_ || o.destroying_ || !o.active_in_hierarchy()) continue;
        if (&o.scene() != scene_.get() && &o.scene() != persistent_.get()) continue;
        if (!each(c)) return;
    }
}

// Tells three cases apart: none gives {null, true}, exactly one gives {component, true}, and two
// or more give {null, false}. The index is in order of registration, not hierarchy, so it cannot
// say which of several comes first.
World::IndexedFind World::find_indexed(const std::type_info& type) const {
    IndexedFind out{nullptr, true};
    each_indexed(type, [&](Component& c) {
        if (out.component) {
            out = {nullptr, false};
            return false;
        }
        out.component = &c;
        return true;
    });
    return out;
}

std::vector<Component*> World::indexed(const std::type_info& type) const {
    std::vector<Component*> out;
    each_indexed(type, [&](Component& c) {
        out.push_back(&c);
        return true;
    });
    return out;
}

Object* World::find(std::string_view name) const {
    // The current scene wins over the persistent one when both hold a match.
    if (Object* o = scene_->find(name)) return o;
    return persistent_->find(name);
}

Object* World::find_with_tag(std::string_view tag) const {
    if (Object* o = scene_->find_with_tag(tag)) return o;
    return persistent_->find_with_tag(tag);
}

std::vector<Object*> World::find_all_with_tag(std::string_view tag) const {
    auto out = scene_->find_all_with_tag(tag);
    auto more = persistent_->find_all_with_tag(tag);
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

// --- hooks delivered by systems --------------------------------------------

void World::call_animator_ik(Component& c, int layer) {
    // Unlike the contact hooks below, this needs the component to be enabled.
    if (c.live_enabled_) guarded(c, "on_animator_ik", [&] { c.on_animator_ik(layer); });
}

void World::dispatch_trigger_enter(Object& object, Collider& other) {
    // Disabled components receive contact hooks too, provided they were created. The size is read
    // each round, so a component added by a hook is reached as well.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.created_ && !c.destroying_) guarded(c, "on_trigger_enter", [&] { c.on_trigger_enter(other); });
    }
}

void World::dispatch_trigger_exit(Object& object, Collider& other) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.created_ && !c.destroying_) guarded(c, "on_trigger_exit", [&] { c.on_trigger_exit(other); });
    }
}

void World::dispatch_collision_enter(Object& object, const Collision& collision) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.created_ && !c.destroying_)
            guarded(c, "on_collision_enter", [&] { c.on_collision_enter(collision); });
    }
}

// Raises the flag before the hooks run. Only components in the running list are told, so one that
// has not started yet is not, and blank slots are skipped.
void World::quit() {
    quit_requested_ = true;
    for (std::size_t i = 0, n = running_.size(); i < n; ++i)
        if (Component* c = running_[i]) guarded(*c, "on_application_quit", [&] { c->on_application_quit(); });
}

}  // namespace engine
