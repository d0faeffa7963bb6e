#pragma once
// The game's world as it ships (the valley or the district, the dinosaur and
// people models; only the music left out), with a private store, driven as a
// finger would, and the autoplay bot.

#include "engine/core/world.h"
#include "engine/prefs/scoped_prefs.h"
#include "engine/runner/headless_runner.h"
#include "engine/runner/ui_driver.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/scenes/game_world.h"

namespace test {

struct ShippedGame {
    engine::ScopedPrefs prefs;
    engine::World world;
    bool prepared = (game::prepare_world(world, {.landscape = true, .models = true, .sounds = false}), true);
    engine::HeadlessRunner runner{world, 1.0f / 60.0f};
    engine::UiDriver ui{runner};
    game::AutoplayBot bot{ui};
};

}  // namespace test
