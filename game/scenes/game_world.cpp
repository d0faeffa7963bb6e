#include "game/scenes/game_world.h"

#include "engine/animation/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/physics_system.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui_system.h"
#include "game/scenes/build_list.h"
#include "game/scenes/level_valley.h"

namespace game {

void prepare_world(engine::World& world, const SceneContent& content) {
    // A caller that brought its own (the desktop's audio device, a test's
    // interface driver) keeps it.
    world.ensure_system<engine::UiSystem>();
    world.ensure_system<engine::PhysicsSystem>();
    world.ensure_system<engine::NavigationSystem>();
    world.ensure_system<engine::AnimationSystem>();
    world.ensure_system<engine::ParticleSystem>();
    world.ensure_system<engine::AudioSystem>();
    if (content.landscape) world.ensure_system<ValleyPrefetch>();
    add_game_scenes(world.scenes(), content);
}

}  // namespace game
