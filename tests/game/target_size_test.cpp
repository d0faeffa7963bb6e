// Every target can be seen: through the starting rifle's scope at its
// highest zoom it fills a good part of the lens, and unscoped it is more than
// a speck, wherever it wanders. Sizes come from the real models.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/dinosaur.h"
#include "content/sniper_hide.h"
#include "engine/core/world.h"
#include "game/scenes/level_table.h"
#include "game/scenes/rifle_table.h"

namespace {

constexpr float screen_height = 720.0f;

// On-screen pixels of `metres` seen from `distance` with a vertical field of view.
float pixels(float metres, float distance, float fov_degrees) {
    const float angle = 2.0f * std::atan(0.5f * metres / distance);
    return angle / (fov_degrees * engine::math::deg_to_rad) * screen_height;
}

TEST(TargetSize, EveryTargetIsLargeInTheScopeAndVisibleUnscoped) {
    engine::World world;
    engine::Scene& scene = world.load_scene_now("sizes", [](engine::Scene&) {});
    const std::vector<float>& zooms = game::rifle_row(0).zoom_fovs;
    const float unscoped = zooms.front();
    const float scoped = zooms.back();
    for (const game::LevelRow& row : game::level_table()) {
        const engine::Vec3 eye = row.sniper_spot + engine::Vec3(0.0f, content::hide_deck_height + 1.6f, 0.0f);
        for (const game::Animal& animal : row.animals) {
            if (!animal.target) continue;
            const content::DinosaurBuild body = content::build_dinosaur(scene, nullptr, animal.kind(), 1);
            float farthest = 0.0f;
            std::vector<engine::Vec3> spots = animal.waypoints;
            spots.push_back(animal.offset);
            for (const engine::Vec3 s : spots)
                farthest = std::max(farthest, glm::distance(eye, engine::Vec3(s.x, 0.0f, s.z) + engine::Vec3(row.sniper_spot.x, 0.0f, row.sniper_spot.z)));
            const float side_on = pixels(body.length, farthest, scoped);
            const float tall = pixels(body.height, farthest, unscoped);
            std::printf("level %2d %-16s %4.0f m: scope %4.0f px long (%3.0f%% of the lens), unscoped %4.1f px tall\n",
                        row.number, animal.species.c_str(), farthest, side_on, 100.0f * side_on / screen_height, tall);
            EXPECT_GE(side_on, 0.15f * screen_height) << "level " << row.number << " " << animal.species;
            EXPECT_GE(tall, 4.0f) << "level " << row.number << " " << animal.species;
        }
    }
}

}  // namespace
