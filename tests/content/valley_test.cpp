// The valley as built in a scene: shots meet the ground where the terrain
// says it is and the hide's deck at the spot, trunks stop rays, every prop is
// an object of its own drawing its variant's shared meshes, the ground is
// drawn in chunks, the water is see-through, and nothing complains while it
// is built. A seed's assets are made once and kept (the latest valley), also
// when several threads ask at once or a worker made them ahead of time.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "content/prop_meshes.h"
#include "content/sniper_hide.h"
#include "content/valley.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runner/headless_runner.h"

namespace {

using engine::Vec3;

// A small field, so that a test can afford to make many valleys.
content::TerrainSettings small_field(float river_distance = 560.0f) {
    content::TerrainSettings s;
    s.columns = 65;
    s.rows = 65;
    s.cell_size = 20.0f;
    s.river_distance = river_distance;
    return s;
}

TEST(Valley, GroundHideAndTreesMeetRaysWherePlacedAndEveryPropIsAnObject) {
    engine::World world;
    auto& physics = world.add_system(std::make_unique<engine::PhysicsSystem>());
    engine::HeadlessRunner runner(world, 0.02f);
    content::ValleyBuild v;
    engine::LogCapture log;
    world.load_scene_now("valley", [&](engine::Scene& s) { v = content::build_valley(s, nullptr, 9); });
    runner.frame();
    // The terrain collider saw its samples when it was first enabled.
    EXPECT_EQ(log.count(engine::LogLevel::error, ""), 0u);
    ASSERT_TRUE(v.terrain);
    ASSERT_TRUE(v.assets);
    const auto& t = *v.terrain;

    const auto* field = v.ground->get_component<engine::TerrainCollider>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->heights, t.heights);
    EXPECT_EQ(v.ground->transform().position(), t.origin);

    const Vec3 down(0.0f, -1.0f, 0.0f);
    for (const auto& [x, z] : {std::pair{20.0f, 150.0f}, {-120.0f, 420.0f}, {300.0f, -100.0f}}) {
        const auto hit = physics.raycast(Vec3(x, 500.0f, z), down);
        ASSERT_TRUE(hit);
        // Something may stand there; the ground itself is never above the hit.
        EXPECT_GE(hit->point.y + 0.02f, content::height_at(t, x, z)) << x << ", " << z;
    }
    const auto deck = physics.raycast(t.sniper_spot + Vec3(0.5f, 10.0f, 0.5f), down);
    ASSERT_TRUE(deck);
    EXPECT_NEAR(deck->point.y, t.sniper_spot.y + content::hide_deck_height, 0.02f);

    // A level shot at a trunk stops at the trunk, a large one's as a small one's.
    for (const bool large : {false, true}) {
        const auto tree = std::find_if(v.assets->placements.begin(), v.assets->placements.end(), [&](const content::PropPlacement& p) {
            return p.kind == content::PropKind::conifer && (large ? p.scale > 1.1f : p.scale < 0.85f);
        });
        ASSERT_NE(tree, v.assets->placements.end());
        const Vec3 aim = tree->position + Vec3(0.0f, 2.0f, 0.0f);
        const auto trunk = physics.raycast(aim - Vec3(20.0f, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f), 40.0f);
        ASSERT_TRUE(trunk);
        EXPECT_NEAR(trunk->distance, 20.0f - 0.35f * tree->scale, 0.05f);
    }

    // One object per placement, in order, standing where the placement says
    // and drawing its variant's full mesh with the coarser ones behind it.
    ASSERT_EQ(v.props->child_count(), static_cast<int>(v.assets->placements.size()));
    int trunks = 0;
    int boulders = 0;
    for (std::size_t i = 0; i < v.assets->placements.size(); ++i) {
        const content::PropPlacement& p = v.assets->placements[i];
        engine::Object& o = v.props->child(static_cast<int>(i));
        const auto* r = o.get_component<engine::MeshRenderer>();
        ASSERT_NE(r, nullptr) << i;
        const content::PropVariant& variant = v.assets->variant_of(p);
        EXPECT_EQ(r->mesh, variant.meshes.levels[0]) << i;
        ASSERT_GE(r->lods.size(), 2u) << i;
        EXPECT_EQ(r->lods[0].mesh, variant.meshes.levels[1]) << i;
        EXPECT_LT(glm::length(o.transform().position() - p.position), 1e-3f) << i;
        EXPECT_NEAR(o.transform().lossy_scale().x, p.scale, 1e-4f) << i;
        const Vec3 forward = o.transform().forward();
        const Vec3 expected = engine::math::angle_axis(p.yaw, Vec3(0.0f, 1.0f, 0.0f)) * Vec3(0.0f, 0.0f, 1.0f);
        EXPECT_GT(glm::dot(forward, expected), 0.9999f) << i;
        const bool tree = p.kind == content::PropKind::conifer || p.kind == content::PropKind::broadleaf;
        const bool boulder = p.kind == content::PropKind::rock && p.scale > content::boulder_scale;
        EXPECT_EQ(o.get_component<engine::CapsuleCollider>() != nullptr, tree) << i;
        EXPECT_EQ(o.get_component<engine::SphereCollider>() != nullptr, boulder) << i;
        trunks += tree;
        boulders += boulder;
    }
    EXPECT_GT(trunks, 100);
    EXPECT_GT(boulders, 100);

    // The ground is drawn by its chunks, which together hold every cell once.
    ASSERT_EQ(v.ground->child_count(), static_cast<int>(v.assets->ground.size()));
    std::size_t cells = 0;
    for (int i = 0; i < v.ground->child_count(); ++i) {
        const content::TerrainChunk& chunk = v.assets->ground[static_cast<std::size_t>(i)];
        const auto* r = v.ground->child(i).get_component<engine::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->mesh, chunk.mesh);
        EXPECT_EQ(r->lods.size(), 2u);
        EXPECT_EQ(v.ground->child(i).transform().position(), t.origin + chunk.offset);
        const int across = std::min(content::terrain_chunk_cells, t.columns - 1 - chunk.column);
        const int deep = std::min(content::terrain_chunk_cells, t.rows - 1 - chunk.row);
        cells += static_cast<std::size_t>(across * deep);
    }
    EXPECT_EQ(cells, static_cast<std::size_t>((t.columns - 1) * (t.rows - 1)));
    EXPECT_EQ(v.ground->get_component<engine::MeshRenderer>(), nullptr);
    EXPECT_LT(v.water->get_component<engine::MeshRenderer>()->material.base_color.w, 1.0f);
}

TEST(Valley, PlacingTheSameValleyTwiceSharesItsAssets) {
    const auto settings = small_field();
    content::ValleyBuild first;
    content::ValleyBuild second;
    {
        engine::World world;
        world.add_system(std::make_unique<engine::PhysicsSystem>());
        world.load_scene_now("a", [&](engine::Scene& s) { first = content::build_valley(s, nullptr, 5, {}, settings); });
        world.load_scene_now("b", [&](engine::Scene& s) { second = content::build_valley(s, nullptr, 5, {}, settings); });
        EXPECT_EQ(first.assets, second.assets);
        EXPECT_EQ(first.terrain, second.terrain);
        // Placed while the scene runs (as a level does), its hooks run at once and without complaint.
        engine::LogCapture log;
        engine::Object& level = world.scene().create_object("Level");
        const content::ValleyBuild third = content::build_valley(world.scene(), &level, 5, {}, settings);
        EXPECT_EQ(third.assets, first.assets);
        EXPECT_EQ(log.count(engine::LogLevel::error, ""), 0u);
        EXPECT_TRUE(third.root->active_in_hierarchy());
        EXPECT_TRUE(third.ground->get_component<engine::TerrainCollider>()->is_active_and_enabled());
    }
}

TEST(Valley, TheCacheKeepsTheLatestValleyAndTellsArgumentsApart) {
    const auto settings = small_field();
    const std::vector<content::ClearRegion> clear{{{0.0f, 200.0f}, 30.0f}};
    std::weak_ptr<const content::ValleyAssets> oldest;
    std::weak_ptr<const content::ValleyAssets> latest;
    std::vector<float> heights;
    {
        const auto a = content::valley_assets(101, {}, settings);
        oldest = a;
        heights = a->terrain->heights;
        EXPECT_EQ(content::valley_assets(101, {}, settings), a);
        const auto cleared = content::valley_assets(101, clear, settings);
        EXPECT_NE(cleared, a);
        EXPECT_EQ(cleared->keep_clear, clear);
        const auto other = content::valley_assets(101, {}, small_field(500.0f));
        EXPECT_NE(other, a);
        EXPECT_NE(other, cleared);
        latest = other;
    }
    // Others were asked for since: the first is no longer kept, and went
    // when its last holder let go; the latest stays.
    EXPECT_TRUE(oldest.expired());
    EXPECT_FALSE(latest.expired());
    EXPECT_EQ(content::valley_assets(101, {}, small_field(500.0f)), latest.lock());
    // Made again, the same seed makes the same valley.
    const auto again = content::valley_assets(101, {}, settings);
    EXPECT_EQ(again->terrain->heights, heights);
    const auto fresh = content::make_valley_assets(101, {}, settings);
    EXPECT_NE(fresh, again);
    EXPECT_EQ(fresh->terrain->heights, heights);
    EXPECT_EQ(fresh->placements.size(), again->placements.size());
    EXPECT_EQ(fresh->ground.size(), again->ground.size());
    // Forgotten (a city mission has no use for it), the kept valley lives on
    // only with its holders.
    const std::weak_ptr<const content::ValleyAssets> unheld = content::valley_assets(101, {}, small_field(500.0f));
    ASSERT_FALSE(unheld.expired()) << "the kept one";
    content::forget_kept_valley();
    EXPECT_TRUE(unheld.expired());
    EXPECT_EQ(again->terrain->heights, heights) << "a holder keeps its own";
}

TEST(Valley, ThreadsAskingAtOnceGetOneValleyMadeOnce) {
    const auto settings = small_field(520.0f);
    std::vector<std::shared_ptr<const content::ValleyAssets>> got(6);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < got.size(); ++i)
        threads.emplace_back([&, i] { got[i] = content::valley_assets(202, {}, settings); });
    for (auto& t : threads) t.join();
    for (const auto& g : got) EXPECT_EQ(g, got.front());
    ASSERT_TRUE(got.front());
    EXPECT_EQ(got.front()->seed, 202u);
}

TEST(Valley, APrefetchedValleyIsReadyWhenAskedFor) {
    const auto settings = small_field(540.0f);
    content::prefetch_valley(303, {}, settings);
    // Asking again while it is queued or being made changes nothing.
    content::prefetch_valley(303, {}, settings);
    const auto assets = content::valley_assets(303, {}, settings);
    ASSERT_TRUE(assets);
    EXPECT_EQ(assets->seed, 303u);
    EXPECT_EQ(content::valley_assets(303, {}, settings), assets);
    // A prefetch left running when the program ends is finished, not cut off.
    content::prefetch_valley(304, {}, settings);
}

}  // namespace
