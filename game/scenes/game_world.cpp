#include "game/scenes/game_world.h"

#include "engine/animation/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/physics_system.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui_system.h"
#include "game/scenes/build_list.h"
#include "game/scenes/level_valley.h"

namespace game {

void prepare_world(engine::World& world, const SceneContent& content) {
    world.add_system(std::make_unique<engine::UiSystem>());
    world.add_system(std::make_unique<engine::PhysicsSystem>());
    world.add_system(std::make_unique<engine::AnimationSystem>());
    world.add_system(std::make_unique<engine::ParticleSystem>());
    world.add_system(std::make_unique<engine::AudioSystem>());
    if (content.landscape) world.add_system(std::make_unique<ValleyPrefetch>());
    add_game_scenes(world.scenes(), content);
}

}  // namespace game
