#pragma once
// The build list of scenes (index 0 "splash", index 1 the level scene, more
// optional) and load requests, which the world carries out at the end of the
// current frame.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    void add(std::string name, SceneBuilder builder);
    int scene_count() const { return static_cast<int>(entries_.size()); }
    int index_of(std::string_view name) const;  // -1 if not in the build list
    const std::string& name_at(int index) const { return entries_.at(static_cast<std::size_t>(index)).name; }

    // Requests a load after the current frame; a name or index outside the
    // build list logs an error and keeps the current scene. Returns whether
    // the request was taken.
    bool load(std::string_view name);
    bool load(int build_index);

    const std::string& active_name() const { return active_name_; }
    int active_index() const { return active_index_; }
    std::optional<int> pending() const { return pending_; }

private:
    friend class World;
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<Entry> entries_;
    std::optional<int> pending_;
    std::string active_name_;
    int active_index_ = -1;
};

}  // namespace engine
