/*
 * Keeps an object's own state and tells the world when a component is attached or the object's
 * effective activity switches. Activity and messages follow the parent links upwards, while
 * ownership runs down through children_ and components_. The shared anchor can outlive the object
 * and then holds null.
 */
#include "engine/core/object.h"

#include "engine/core/component.h"
#include "engine/core/error_boundary.h"
#include "engine/core/world.h"

namespace engine {

const std::shared_ptr<Anchor>& detail::anchor_of(const Object& object) { return object.anchor_; }

Object::Object(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this), anchor_(std::make_shared<Anchor>()) {
    anchor_->object = this;
}

Object::~Object() {
    // Cleared first, so a holder of the anchor already sees null while children and then
    // components are torn down.
    anchor_->object = nullptr;
    children_.clear();
    components_.clear();
}

World& Object::world() const { return scene_->world(); }

void Object::set_layer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

bool Object::active_in_hierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_self_) return false;
    return true;
}

void Object::set_active(bool value) {
    if (active_self_ == value) return;
    // Under an inactive parent the flag changes but the effective state doesn't, so the world
    // isn't told.
    const bool parent_active = !parent_ || parent_->active_in_hierarchy();
    active_self_ = value;
    if (parent_active && !destroying_) world().on_active_changed(*this, value);
}

Object& Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

bool Object::c_destroying(const Component& c) { return c.destroying_; }

void Object::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    world().on_component_attached(c);
}

void Object::send_message(std::string_view name, const std::any& argument) {
    if (!active_in_hierarchy()) return;
    // Indexing with a fresh size each turn keeps the loop valid if a handler adds components;
    // those get the message too.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroying_) continue;
        guard(c.type_name(), "message '" + std::string(name) + "'", name_, [&] { c.on_message(name, argument); });
    }
}

void Object::send_message_upwards(std::string_view name, const std::any& argument) {
    // An inactive object is skipped by send_message, yet active ancestors above it are still
    // reached.
    for (Object* o = this; o; o = o->parent_) o->send_message(name, argument);
}

}  // namespace engine
