/*
 * Keeps handles to the enabled controllers and clip players and advances them through one shared
 * template, which sweeps out empty handles only after its loop, since erasing earlier would shift
 * entries under the index.
 */
#include "engine/animation/animation_system.h"

#include "engine/animation/animation_controller.h"
#include "engine/animation/clip_player.h"

namespace engine {

namespace {
template <class T>
void empty_entry(std::vector<Handle<T>>& list, const T& target) {
    for (auto& h : list)
        if (h.get() == &target) h.reset();
}

// Entries added while advancing wait for the next frame.
template <class T>
void advance_all(std::vector<Handle<T>>& list, float delta) {
    // Each entry is reached by index because advance() may enable another animation, and the list
    // can then reallocate. The size taken at the start leaves such newcomers out.
    for (std::size_t i = 0, n = list.size(); i < n; ++i)
        if (T* t = list[i].get(); t && t->is_active_and_enabled()) t->advance(delta);
    std::erase_if(list, [](const Handle<T>& h) { return !h; });
}
}  // namespace

AnimationSystem::AnimationSystem() = default;
AnimationSystem::~AnimationSystem() = default;

void AnimationSystem::add(AnimationController& controller) { controllers_.emplace_back(controller); }
void AnimationSystem::remove(const AnimationController& controller) { empty_entry(controllers_, controller); }
void AnimationSystem::add(ClipPlayer& player) { players_.emplace_back(player); }
void AnimationSystem::remove(const ClipPlayer& player) { empty_entry(players_, player); }

void AnimationSystem::animate(World& /*world*/, float delta) {
    advance_all(controllers_, delta);
    advance_all(players_, delta);
}

}  // namespace engine
