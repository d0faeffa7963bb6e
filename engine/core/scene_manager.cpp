/*
 * Holds the build list in the order of the add calls, which sets each scene's index. Both load
 * overloads only check the request and store the index in pending_; nothing is built here.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/log.h"

namespace engine {

void SceneManager::add(std::string name, SceneBuilder builder) {
    entries_.push_back({std::move(name), std::move(builder)});
}

// With duplicate names the first entry wins.
int SceneManager::index_of(std::string_view name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool SceneManager::load(std::string_view name) {
    const int index = index_of(name);
    if (index < 0) {
        log::error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it is not in the build list; staying in '" + active_name_ + "'");
        return false;
    }
    // Replaces a request still pending, whereas a refused load leaves that one in place.
    pending_ = index;
    return true;
}

bool SceneManager::load(int build_index) {
    if (build_index < 0 || build_index >= scene_count()) {
        log::error("Scene with build index " + std::to_string(build_index) +
                   " couldn't be loaded: the build list holds " + std::to_string(scene_count()) +
                   " scenes; staying in '" + active_name_ + "'");
        return false;
    }
    pending_ = build_index;
    return true;
}

}  // namespace engine
