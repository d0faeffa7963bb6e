#pragma once
// An object of a scene: name, tag, layer, its own active flag, a transform,
// ordered children and an ordered list of components.

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;
class World;
class Component;

class Object {
public:
    Object(Scene& scene, std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer);

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const;
    // Runs the created/enabled or disabled hooks of everything this turns on or off, at once.
    void set_active(bool value);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    World& world() const;
    bool is_destroyed() const { return destroying_; }

    Object* parent() const { return parent_; }
    int child_count() const { return static_cast<int>(children_.size()); }
    Object& child(int index) const { return *children_.at(static_cast<std::size_t>(index)); }
    Object& root();

    // Adds a component; on an active object of a running scene its created and
    // enabled hooks run before this returns.
    template <class T, class... Args>
    T& add_component(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* get_component() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c_destroying(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_components() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c_destroying(*c)) out.push_back(t);
        return out;
    }
    // Depth first, this object included.
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy()) return nullptr;
        if (T* own = get_component<T>()) return own;
        for (const auto& child_object : children_)
            if (T* found = child_object->get_component_in_children<T>(include_inactive)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const {
        std::vector<T*> out;
        collect_in_children<T>(out, include_inactive);
        return out;
    }
    // This object first, then each ancestor.
    template <class T>
    T* get_component_in_parent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (T* found = o->get_component<T>()) return found;
        return nullptr;
    }

    // Sends a named message to every component of this object and of each
    // ancestor; nobody needs to receive it.
    void send_message_upwards(std::string_view name, const std::any& argument = {});
    // Sends a named message to every component of this object only.
    void send_message(std::string_view name, const std::any& argument = {});

    Handle<Object> handle() { return Handle<Object>(*this); }

private:
    friend class Transform;
    friend class Scene;
    friend class World;
    friend class Component;
    friend const std::shared_ptr<Anchor>& detail::anchor_of(const Object&);

    void attach(std::unique_ptr<Component> component);
    static bool c_destroying(const Component& c);
    template <class T>
    void collect_in_children(std::vector<T*>& out, bool include_inactive) const {
        if (!include_inactive && !active_in_hierarchy()) return;
        for (T* t : get_components<T>()) out.push_back(t);
        for (const auto& child_object : children_) child_object->collect_in_children<T>(out, include_inactive);
    }

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool destroying_ = false;
    bool survives_loads_ = false;
    Transform transform_;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<Anchor> anchor_;
};

}  // namespace engine
