/*
 * Owns a scene's root objects and answers searches over the trees below them. Roots sit in roots_
 * and everything deeper in its parent's child list, so a walk takes each root in turn and goes
 * depth first, parent before children. Searches by name or tag skip inactive subtrees.
 * release_root and adopt_root pass a whole tree between owners, and the caller holds it in
 * between.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/component.h"

namespace engine {

Scene::Scene(World& world, std::string name, int build_index)
    : world_(&world), name_(std::move(name)), build_index_(build_index) {}

Scene::~Scene() = default;

// A given parent decides the scene, even if it is not the scene this was called on. The parent's
// child list then owns the object, which is not added to roots_.
Object& Scene::create_object(std::string name, Object* parent) {
    auto owned = std::make_unique<Object>(parent ? parent->scene() : *this, std::move(name));
    Object& ref = *owned;
    if (parent) {
        owned->parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        roots_.push_back(std::move(owned));
    }
    return ref;
}

namespace {
void visit_tree(Object& o, const std::function<void(Object&)>& visit, bool include_inactive) {
    if (!include_inactive && !o.active_self()) return;
    visit(o);
    for (int i = 0; i < o.child_count(); ++i) visit_tree(o.child(i), visit, include_inactive);
}

// The searches walk the whole scene when what they look for is not there, so
// they call their test directly rather than through a std::function.
template <class Pred>
Object* first_under(Object& o, const Pred& pred) {
    // The object's own flag is enough here: an inactive ancestor has already ended the walk higher
    // up.
    if (!o.active_self() || o.is_destroyed()) return nullptr;
    if (pred(o)) return &o;
    for (int i = 0, n = o.child_count(); i < n; ++i)
        if (Object* found = first_under(o.child(i), pred)) return found;
    return nullptr;
}

template <class Pred>
Object* first_where(const std::vector<std::unique_ptr<Object>>& roots, const Pred& pred) {
    for (const auto& r : roots)
        if (Object* found = first_under(*r, pred)) return found;
    return nullptr;
}

template <class Visit>
void each_active_under(Object& o, const Visit& visit) {
    if (!o.active_self()) return;
    visit(o);
    for (int i = 0, n = o.child_count(); i < n; ++i) each_active_under(o.child(i), visit);
}
}  // namespace

// The visitor must not add or remove roots, because the loop holds iterators into roots_.
void Scene::for_each_object(const std::function<void(Object&)>& visit, bool include_inactive) const {
    for (const auto& r : roots_) visit_tree(*r, visit, include_inactive);
}

Object* Scene::find(std::string_view name) const {
    return first_where(roots_, [&](const Object& o) { return o.name() == name; });
}

Object* Scene::find_with_tag(std::string_view tag) const {
    return first_where(roots_, [&](const Object& o) { return o.tag() == tag; });
}

std::vector<Object*> Scene::find_all_with_tag(std::string_view tag) const {
    std::vector<Object*> out;
    for (const auto& r : roots_)
        each_active_under(*r, [&](Object& o) {
            if (o.tag() == tag && !o.is_destroyed()) out.push_back(&o);
        });
    return out;
}

// Returns null if the object is not a root here. A released object still names this scene until it
// is adopted.
std::unique_ptr<Object> Scene::release_root(Object& object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &object; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<Object> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

// Each object stores its own scene pointer, so the whole tree is rewritten. With 3 roots, index 1
// inserts in second place, while -1 and 3 append.
void Scene::adopt_root(std::unique_ptr<Object> object, int index) {
    std::function<void(Object&)> move_to_this = [&](Object& o) {
        o.scene_ = this;
        for (int i = 0; i < o.child_count(); ++i) move_to_this(o.child(i));
    };
    move_to_this(*object);
    object->parent_ = nullptr;
    if (index < 0 || index >= static_cast<int>(roots_.size())) {
        roots_.push_back(std::move(object));
    } else {
        roots_.insert(roots_.begin() + index, std::move(object));
    }
}

}  // namespace engine
