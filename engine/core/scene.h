#pragma once
// A scene: the root objects of one level or front end, in hierarchy order.
// A scene is "running" once the engine has activated it; before that (while a
// builder fills it) and for the template store, no hooks run.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class World;

class Scene {
public:
    Scene(World& world, std::string name, int build_index);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    int build_index() const { return build_index_; }
    World& world() const { return *world_; }
    bool running() const { return running_; }

    // A new, active object at the root (or under `parent`).
    Object& create_object(std::string name, Object* parent = nullptr);

    int root_count() const { return static_cast<int>(roots_.size()); }
    Object& root(int index) const { return *roots_.at(static_cast<std::size_t>(index)); }

    // Every object in hierarchy order; with include_inactive false, inactive
    // objects and everything under them are skipped.
    void for_each_object(const std::function<void(Object&)>& visit, bool include_inactive = false) const;

    template <class T>
    T* find_first() const {
        T* found = nullptr;
        for (const auto& r : roots_) {
            found = r->get_component_in_children<T>(false);
            if (found) break;
        }
        return found;
    }
    Object* find(std::string_view name) const;
    Object* find_with_tag(std::string_view tag) const;
    std::vector<Object*> find_all_with_tag(std::string_view tag) const;

private:
    friend class World;
    friend class Object;
    friend class Transform;

    // Takes a root object out of this scene (for moving it elsewhere).
    std::unique_ptr<Object> release_root(Object& object);
    void adopt_root(std::unique_ptr<Object> object, int index = -1);

    World* world_;
    std::string name_;
    int build_index_;
    bool running_ = false;
    std::vector<std::unique_ptr<Object>> roots_;
};

}  // namespace engine
