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
    // A hundred physics steps a second: the bullet covers a few metres a
    // step even in the bullet camera's slow motion, which its look-ahead
    // ray must not step over (see the bullet template).
    world.clock().set_fixed_delta_time(physics_step);
    add_game_scenes(world.scenes(), content);
}

}  // namespace game
