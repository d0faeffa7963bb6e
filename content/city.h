#pragma once
// Builds the city district in a scene from its seed: the ground with a box
// collider under the whole district, the buildings (one object each with
// its box collider, drawing a mesh shared by every building of its shape),
// the park with its trees (trunk colliders, as in the valley), benches and
// fountain, the street lights, the parked cars (box colliders), the cars
// that drive round the park, the shop's sign, the sniper posts on their
// roofs, and the sun. Everything shares the district's meshes and levels of
// detail, so the renderer draws each kind in one instanced call.
//
// What the seed decides is made once, as CityAssets, and kept (like the
// valley's, see valley.h): placing a district is object creation only.
// A mission dresses it: which kerbside places hold a car and in what paint,
// how many cars drive, whether the shop and the street lights are lit, and
// where the sun stands.

#include <cstdint>
#include <memory>
#include <vector>

#include "content/city_meshes.h"
#include "content/city_plan.h"
#include "content/prop_meshes.h"
#include "engine/core/scene.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace content {

// A mesh with the coarser levels that stand in for it far off.
struct MeshWithLods {
    engine::MeshRef mesh;
    std::vector<engine::MeshLod> lods;
};

struct CityAssets {
    std::uint32_t seed = 0;
    CityPlan plan;
    // building_meshes[building_mesh_of[i]] draws plan.buildings[i].
    std::vector<int> building_mesh_of;
    std::vector<MeshWithLods> building_meshes;
    std::vector<engine::MeshRef> ground_tiles;
    engine::MeshRef park_ground;
    // Broadleaf trees, as the valley grows them.
    PropMeshes tree_meshes[prop_variants];
    std::vector<engine::MeshLod> tree_lods[prop_variants];
    MeshWithLods cars[car_body_count];
    MeshWithLods bench;
    MeshWithLods street_light;
    engine::MeshRef lamp;
    MeshWithLods fountain;
    engine::MeshRef sniper_post;
    engine::MeshRef shop_sign;
};

// Makes a district's assets now, on the calling thread, with no cache.
std::shared_ptr<const CityAssets> make_city_assets(std::uint32_t seed);
// The kept assets of the seed, made now (or waited for) if they are not.
std::shared_ptr<const CityAssets> city_assets(std::uint32_t seed = city_seed);
// Has them made on a worker thread; returns at once.
void prefetch_city(std::uint32_t seed = city_seed);
// Lets go of the kept district (the valley's levels and the menus have no use
// for it): its memory goes once no scene holds it.
void forget_kept_city();

// A car a mission stands where its story needs one: a getaway van, a police car.
struct StagedCar {
    engine::Vec3 position{0.0f};
    float yaw = 0.0f;
    CarBody body = CarBody::saloon;
    engine::Vec4 paint{1.0f};
};

struct CityDressing {
    // Which kerbside places hold a car, which body and paint.
    std::uint32_t seed = 1;
    // The share of the kerbside places that hold a car.
    float parked_share = 0.2f;
    // Kerbside places this close to these points stay empty (the mission's
    // own vehicles, or a clear view of its actors).
    std::vector<engine::Vec3> keep_free;
    float keep_free_radius = 7.0f;
    std::vector<StagedCar> staged_cars;
    // Cars driving round the park.
    int moving_cars = 3;
    bool shop_lit = true;
    bool street_lights_lit = false;
    // Where the sun stands: compass degrees (0 north, 90 east) and height
    // above the horizon; and its light.
    float sun_azimuth = 200.0f;
    float sun_elevation = 50.0f;
    engine::Vec3 sun_color{1.0f, 0.95f, 0.86f};
    float sun_intensity = 1.0f;
};

// Handles into what was built; they stay valid while the objects live.
struct CityBuild {
    engine::Object* root = nullptr;
    // With the ground's box collider (its top at y = 0).
    engine::Object* ground = nullptr;
    // One child per plan building, in the plan's order, each with its box collider.
    engine::Object* buildings = nullptr;
    // Trees, benches, the fountain, street lights and sniper posts.
    engine::Object* props = nullptr;
    // The trees among the props (their trunks stop shots).
    std::vector<engine::Object*> trees;
    // Everything else among the props that stops a shot.
    std::vector<engine::Object*> hard_props;
    // The kerbside cars, then the mission's staged ones.
    std::vector<engine::Object*> parked_cars;
    // The cars that drive, spread along the plan's traffic loop, facing
    // their way; the game moves them.
    std::vector<engine::Object*> moving_cars;
    engine::Object* sun = nullptr;
    std::shared_ptr<const CityAssets> assets;
};

// Places the district under `parent`.
CityBuild place_city(engine::Scene& scene, engine::Object* parent, std::shared_ptr<const CityAssets> assets,
                     const CityDressing& dressing = {});

}  // namespace content
