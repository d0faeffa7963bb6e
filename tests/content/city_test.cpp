// The city district: a seed makes the same plan every time and another seed
// another; every route runs on walkable ground and every roof spot stands
// on its building's roof with the park, the shop and the streets round the
// park in sight; buildings that share a shape share their meshes; placed in
// a scene, shots stop on walls, roofs, trunks and parked cars and the street
// meets them at y = 0; a mission's dressing changes the cars and the lights
// but not the district.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "content/city.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runner/headless_runner.h"

namespace {

using engine::Vec3;

// The plan is made on the first call and kept for the rest of the run, so the tests that only read
// it share one copy. It is handed out const, which keeps one test from changing what the next one
// sees.
const content::CityPlan& plan() {
    static const content::CityPlan p = content::make_city_plan(content::city_seed);
    return p;
}

// Every point along a route, a metre apart.
std::vector<Vec3> walk(const content::CityRoute& r) {
    std::vector<Vec3> out;
    // An open route has one leg fewer than it has points, while a loop gets an extra leg that the
    // modulo below leads back to the first point. Four points give three legs open and four
    // looped. The route must have at least one point, because the subtraction is unsigned.
    const std::size_t legs = r.points.size() - (r.loop ? 0 : 1);
    for (std::size_t i = 0; i < legs; ++i) {
        const Vec3 a = r.points[i];
        const Vec3 b = r.points[(i + 1) % r.points.size()];
        // The length is cut down to whole steps, so a leg of 7.6 m is walked in 7 steps of about
        // 1.09 m. The minimum of one step keeps a leg shorter than a metre from dividing by zero.
        // Both ends are included, so a corner between two legs appears twice.
        const int steps = std::max(1, static_cast<int>(glm::distance(a, b)));
        for (int k = 0; k <= steps; ++k) out.push_back(a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps)));
    }
    return out;
}

TEST(CityPlan, TheSameSeedMakesTheSameDistrictAndAnotherSeedAnother) {
    // A second plan is made from the same seed rather than calling plan() twice, which would only
    // compare the kept plan with itself.
    const content::CityPlan again = content::make_city_plan(content::city_seed);
    const content::CityPlan other = content::make_city_plan(content::city_seed + 1);
    ASSERT_EQ(again.buildings.size(), plan().buildings.size());
    bool all_same = true;
    // A different number of buildings already proves the districts differ. The flag then starts
    // false, and the loop never indexes into the other plan's buildings.
    bool all_same_other = other.buildings.size() == plan().buildings.size();
    for (std::size_t i = 0; i < plan().buildings.size(); ++i) {
        const auto& a = plan().buildings[i];
        const auto& b = again.buildings[i];
        all_same = all_same && a.center == b.center && a.width == b.width && a.floors == b.floors && a.style == b.style;
        if (all_same_other && i < other.buildings.size())
            all_same_other = all_same_other && a.width == other.buildings[i].width && a.floors == other.buildings[i].floors;
    }
    EXPECT_TRUE(all_same);
    EXPECT_FALSE(all_same_other);
    // The streets, the park, the roofs and the routes are the district's, whatever the seed.
    EXPECT_EQ(other.streets, plan().streets);
    EXPECT_EQ(other.park_min, plan().park_min);
    // The sizes must match before the loop pairs the roofs by index, so a mismatch ends the test
    // here.
    ASSERT_EQ(other.roofs.size(), plan().roofs.size());
    for (std::size_t i = 0; i < other.roofs.size(); ++i) EXPECT_EQ(other.roofs[i].name, plan().roofs[i].name);
}

TEST(CityPlan, BuildingsFillTheirBlocksWithoutOverlapAndLeaveTheStreetsOpen) {
    const auto& p = plan();
    for (std::size_t i = 0; i < p.buildings.size(); ++i)
        for (std::size_t k = i + 1; k < p.buildings.size(); ++k) {
            const auto& a = p.buildings[i];
            const auto& b = p.buildings[k];
            // The extents are two-dimensional on the ground: x runs along world x and y along
            // world z. That is why the second overlap condition pairs center.z with the y of each
            // extent.
            const engine::Vec2 ha = a.half_extent();
            const engine::Vec2 hb = b.half_extent();
            // Two boxes overlap only if they do so on both axes. The centimetre taken off lets
            // neighbours share a wall: two 10 m wide buildings with centres 10 m apart give 10 <
            // 9.99, which is false, so they count as touching.
            const bool overlap = std::abs(a.center.x - b.center.x) < ha.x + hb.x - 0.01f &&
                                 std::abs(a.center.z - b.center.z) < ha.y + hb.y - 0.01f;
            EXPECT_FALSE(overlap) << "buildings " << i << " and " << k;
        }
    // A street is stored as the z it runs along and an avenue as its x, so each is sampled every 2
    // m across the whole district on the other axis. The district's min and max are ground
    // coordinates as well, with y standing for world z.
    for (const float z : p.streets)
        for (float x = p.min.x; x <= p.max.x; x += 2.0f) EXPECT_TRUE(p.walkable(x, z)) << x << ", " << z;
    for (const float x : p.avenues)
        for (float z = p.min.y; z <= p.max.y; z += 2.0f) EXPECT_TRUE(p.walkable(x, z)) << x << ", " << z;
    // One shop front, facing the street south of it.
    const auto shops = std::count_if(p.buildings.begin(), p.buildings.end(),
                                     [](const content::CityBuilding& b) { return b.frontage == content::Frontage::shop_front; });
    EXPECT_EQ(shops, 1);
}

TEST(CityPlan, EveryRouteRunsOnWalkableGround) {
    const auto& p = plan();
    std::set<std::string> names;
    for (const content::CityRoute& r : p.routes) {
        // Routes are looked up by name, so a name may be used once. The insert reports false in
        // its second value when the name is already in the set.
        EXPECT_TRUE(names.insert(r.name).second) << "two routes named " << r.name;
        // This must come before walk(), which counts the legs from the number of points.
        ASSERT_GE(r.points.size(), 2u) << r.name;
        for (const Vec3& at : walk(r)) {
            EXPECT_TRUE(p.walkable(at.x, at.z)) << r.name << " at " << at.x << ", " << at.z;
            EXPECT_EQ(at.y, 0.0f) << r.name;
        }
    }
    for (const char* needed : {"park_loop", "park_sidewalk", "escape_through_park", "escape_along_shop_street"})
        EXPECT_NE(p.route(needed), nullptr) << needed;
    EXPECT_EQ(p.route("no_such_route"), nullptr);
    // Both escapes start at the shop's door and end at the district's west exit.
    for (const char* escape : {"escape_through_park", "escape_along_shop_street"}) {
        // The ends are compared exactly, without tolerance, so a route has to begin and finish on
        // the named points themselves and not merely near them.
        EXPECT_EQ(p.route(escape)->points.front(), *p.point("shop_door")) << escape;
        EXPECT_EQ(p.route(escape)->points.back(), *p.point("west_exit")) << escape;
    }
}

TEST(CityPlan, RoofSpotsStandOnTheirRoofsAndSeeTheParkTheShopAndTheStreets) {
    const auto& p = plan();
    ASSERT_EQ(p.roofs.size(), 3u);
    const Vec3 eye_above(0.0f, 1.5f, 0.0f);
    for (const content::RoofSpot& roof : p.roofs) {
        // The building is found from the spot's x and z alone. The height is then compared on its
        // own, so a spot that floats above its roof or sinks into it fails even though it is over
        // the right building.
        const content::CityBuilding* under = p.building_at(roof.position.x, roof.position.z);
        ASSERT_NE(under, nullptr) << roof.name;
        EXPECT_TRUE(under->sniper_roof) << roof.name;
        EXPECT_FLOAT_EQ(roof.position.y, under->height()) << roof.name;
        // Taller than every building between it and the park.
        EXPECT_GT(roof.position.y, 20.0f) << roof.name;
    }
    const Vec3 eye = p.roof("roof_south")->position + eye_above;
    const engine::Vec2 park_mid = 0.5f * (p.park_min + p.park_max);
    // People stand 1.7 m tall: their heads must show over everything in between.
    const Vec3 head(0.0f, 1.7f, 0.0f);
    struct Sight {
        const char* roof;
        Vec3 target;
    };
    const std::vector<Sight> sights = {
        {"roof_south", *p.point("fountain") + Vec3(0.0f, 0.0f, 6.0f)},
        {"roof_south", *p.point("shop_door")},
        {"roof_south", *p.point("park_north_gate") + Vec3(6.0f, 0.0f, 14.0f)},  // the north street's sidewalk
        {"roof_south", *p.point("park_west_gate") - Vec3(1.5f, 0.0f, 0.0f)},
        {"roof_southwest", *p.point("park_south_gate") + Vec3(-20.0f, 0.0f, -1.5f)},
        {"roof_southeast", Vec3(park_mid.x + 18.0f, 0.0f, park_mid.y + 10.0f)},
        {"roof_southeast", *p.point("shop_door")},
    };
    // Each sight line runs from 1.5 m above the roof spot to 1.7 m above the target's ground
    // point. A parapet or a building that hides a standing person's head therefore fails the
    // check, even if the roof itself is high enough.
    for (const Sight& s : sights) {
        const Vec3 from = p.roof(s.roof)->position + eye_above;
        EXPECT_TRUE(p.line_of_sight(from, s.target + head)) << s.roof << " to " << s.target.x << ", " << s.target.z;
    }
    (void)eye;
    // And a street on the far side of a block is hidden behind it.
    EXPECT_FALSE(p.line_of_sight(eye, Vec3(-150.0f, 1.7f, 120.0f)));
}

TEST(CityAssets, BuildingsOfOneShapeShareTheirMeshesAndEveryMeshHasItsLevels) {
    const auto assets = content::city_assets();
    ASSERT_EQ(assets->building_mesh_of.size(), assets->plan.buildings.size());
    // The building count is halved to set the limit, so 40 buildings would have to make do with at
    // most 19 meshes.
    EXPECT_LT(assets->building_meshes.size(), assets->plan.buildings.size() / 2)
        << "too few buildings share a mesh for the renderer to draw them together";
    for (const content::MeshWithLods& m : assets->building_meshes) {
        ASSERT_TRUE(m.mesh);
        ASSERT_GE(m.lods.size(), 2u);
        for (const auto& lod : m.lods) {
            // A level may come without a mesh and then has no triangles to count. Those that have
            // one must be cheaper than the full mesh.
            if (lod.mesh) {
                EXPECT_LT(lod.mesh->triangle_count(), m.mesh->triangle_count()) << m.mesh->name;
            }
        }
    }
    // Asked again, the kept assets come back.
    EXPECT_EQ(content::city_assets(), assets);
}

// The world is declared first because the physics reference and the runner are both made from it,
// and members are built in order of declaration. The city holds pointers into the loaded scene,
// and each call of place() replaces them.
struct PlacedCity : ::testing::Test {
    engine::World world;
    engine::PhysicsSystem& physics = world.add_system(std::make_unique<engine::PhysicsSystem>());
    engine::HeadlessRunner runner{world, 0.02f};
    content::CityBuild city;

    void place(const content::CityDressing& dressing = {}) {
        world.load_scene_now("city", [&](engine::Scene& s) {
            city = content::place_city(s, nullptr, content::city_assets(), dressing);
        });
        // One frame is run after the loading, so the rays in the tests are cast in a world that
        // has already been stepped with the city in it.
        runner.frame();
    }
};

TEST_F(PlacedCity, ShotsStopOnWallsRoofsTrunksAndCarsAndTheStreetIsAtGroundLevel) {
    // The capture has to exist before place() is called, or errors logged while the city is being
    // built would be missed.
    engine::LogCapture log;
    place();
    EXPECT_EQ(log.count(engine::LogLevel::error, ""), 0u);
    const auto& p = city.assets->plan;
    // There is one child for each planned building. The checks below rely on the order too: child
    // 7 is expected to be building 7 of the plan.
    ASSERT_EQ(city.buildings->child_count(), static_cast<int>(p.buildings.size()));

    const Vec3 down(0.0f, -1.0f, 0.0f);
    // The street and the park.
    for (const Vec3 at : {Vec3(p.avenues[1], 0.0f, 10.0f), *p.point("fountain") + Vec3(8.0f, 0.0f, 0.0f)}) {
        // The ray starts 50 m up and reports the first thing it meets, so a hit at y = 0 shows
        // both that the ground has a collider there and that nothing hangs over the spot.
        const auto hit = physics.raycast(at + Vec3(0.0f, 50.0f, 0.0f), down);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->point.y, 0.0f, 0.01f);
    }
    // A roof, and the wall of the same building from the street.
    const content::CityBuilding& b = p.buildings[7];
    const auto roof = physics.raycast(b.center + Vec3(0.0f, 200.0f, 0.0f), down);
    ASSERT_TRUE(roof);
    EXPECT_NEAR(roof->point.y, b.height(), 0.01f);
    EXPECT_EQ(roof->object.get(), &city.buildings->child(7));
    const content::RoofSpot& spot = *p.roof("roof_south");
    const auto deck = physics.raycast(spot.position + Vec3(0.0f, 5.0f, 0.0f), down);
    ASSERT_TRUE(deck);
    EXPECT_NEAR(deck->point.y, spot.position.y, 0.01f);

    ASSERT_FALSE(city.trees.empty());
    // The aim is 1.5 m above the tree's base. The ray starts 10 m to the -x side and reaches 20 m,
    // so it crosses the trunk halfway, and anything standing in front of the tree would be hit
    // first and fail the test.
    const Vec3 trunk = city.trees.front()->transform().position() + Vec3(0.0f, 1.5f, 0.0f);
    const auto tree = physics.raycast(trunk - Vec3(10.0f, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f), 20.0f);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->object.get(), city.trees.front());

    ASSERT_FALSE(city.parked_cars.empty());
    const Vec3 car = city.parked_cars.front()->transform().position();
    const auto car_hit = physics.raycast(car + Vec3(0.0f, 10.0f, 0.0f), down);
    ASSERT_TRUE(car_hit);
    EXPECT_EQ(car_hit->object.get(), city.parked_cars.front());
    // A hit more than a metre up is on the car's upper body and cannot be the street under it.
    EXPECT_GT(car_hit->point.y, 1.0f);
}

TEST_F(PlacedCity, BuildingsOfOneShapeDrawOneSharedMesh) {
    place();
    // The set holds mesh addresses, so buildings that use the same mesh count once. Equality with
    // the number of built meshes means that no building got its own copy and that no mesh was
    // built for nothing.
    std::set<const engine::Mesh*> meshes;
    for (int i = 0; i < city.buildings->child_count(); ++i)
        meshes.insert(city.buildings->child(i).get_component<engine::MeshRenderer>()->mesh.get());
    EXPECT_EQ(meshes.size(), city.assets->building_meshes.size());
}

TEST_F(PlacedCity, ADressingChoosesTheCarsTheLightsAndTheSunButNotTheDistrict) {
    content::CityDressing busy;
    busy.seed = 5;
    busy.parked_share = 0.5f;
    busy.street_lights_lit = true;
    busy.shop_lit = false;
    busy.moving_cars = 5;
    busy.sun_elevation = 15.0f;
    // The spot comes from the shared plan because the city is not placed yet at this point, and
    // the dressing needs it beforehand.
    const Vec3 spare = *plan().point("shop_door");
    busy.keep_free = {spare};
    place(busy);
    // The count is saved now because the second place() below overwrites the city.
    const std::size_t busy_cars = city.parked_cars.size();
    EXPECT_EQ(city.moving_cars.size(), 5u);
    for (const engine::Object* car : city.parked_cars)
        EXPECT_GT(glm::distance(car->transform().position(), spare), busy.keep_free_radius);
    int lamps = 0;
    world.scene().for_each_object([&](engine::Object& o) {
        if (o.name() == "Lamp") ++lamps;
    });
    EXPECT_GT(lamps, 50);
    const auto* sun = city.sun->get_component<engine::Light>();
    ASSERT_NE(sun, nullptr);
    // The sun's forward is the way its light travels, so it points down and its y is negative. At
    // 15 degrees of elevation y is about -0.259, and the arcsine of 0.259 gives the 15 back.
    EXPECT_NEAR(std::asin(-city.sun->transform().forward().y) * engine::math::rad_to_deg, 15.0f, 0.5f);

    // The same fixture is dressed again with the defaults: fewer parked cars, three moving ones
    // and no lamps. The building count at the end must still be the plan's.
    place({});
    EXPECT_LT(city.parked_cars.size(), busy_cars);
    EXPECT_EQ(city.moving_cars.size(), 3u);
    lamps = 0;
    world.scene().for_each_object([&](engine::Object& o) {
        if (o.name() == "Lamp") ++lamps;
    });
    EXPECT_EQ(lamps, 0);
    EXPECT_EQ(city.buildings->child_count(), static_cast<int>(plan().buildings.size()));
}

}  // namespace
