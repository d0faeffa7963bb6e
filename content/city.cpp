/*
 * Turns a seed into a city district in two stages. First the plan and its meshes are made from the
 * seed, partly on several threads, and kept in a cache that can be filled ahead of time. Then
 * place_city reads those shared, constant assets and builds scene objects from them, while the
 * dressing decides the cars, the lamps and the sun, so one set of assets can serve differently
 * dressed scenes. The result holds on to the assets and points at the objects a caller may want to
 * reach later.
 */
#include "content/city.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <string>
#include <utility>

#include "content/asset_cache.h"
#include "content/prop_colliders.h"
#include "content/rng.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/light.h"

namespace content {

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// Below these shares of the screen's height a coarser level takes over
// (level 1, level 2, then nothing).
struct LodShares {
    float first;
    float second;
    // Zero means the coarsest level stays drawn however small it gets, because with_lods then adds
    // no empty mesh at the end.
    float gone;
};

// Reads levels 0 to 2, so the array needs at least three. The coarser ones are appended in order
// of falling share.
MeshWithLods with_lods(engine::MeshRef levels[city_detail_levels], LodShares at) {
    MeshWithLods out;
    out.mesh = levels[0];
    out.lods.push_back({levels[1], at.first});
    out.lods.push_back({levels[2], at.second});
    if (at.gone > 0.0f) out.lods.push_back({engine::MeshRef(), at.gone});
    return out;
}

template <class Make>
MeshWithLods levels_of(const Make& make, LodShares at) {
    engine::MeshRef levels[city_detail_levels];
    for (int d = 0; d < city_detail_levels; ++d) levels[d] = make(d);
    return with_lods(levels, at);
}

// A building is big: its windows turn to bands a street or two off, and
// past the park it is a box; through the scope it keeps them all.
constexpr LodShares building_shares{0.3f, 0.08f, 0.0f};
// A car at 2% of the screen's height is below 0.05 but above 0.015, so it shows level 1.
constexpr LodShares car_shares{0.05f, 0.015f, 0.004f};
constexpr LodShares furniture_shares{0.03f, 0.012f, 0.004f};

}  // namespace

std::shared_ptr<const CityAssets> make_city_assets(std::uint32_t seed) {
    auto a = std::make_shared<CityAssets>();
    a->seed = seed;
    a->plan = make_city_plan(seed);
    const CityPlan& plan = a->plan;

    // Buildings that agree on their shape share a mesh.
    std::vector<BuildingShape> shapes;
    a->building_mesh_of.reserve(plan.buildings.size());
    for (const CityBuilding& b : plan.buildings) {
        const BuildingShape shape = building_shape(b, seed);
        // Shapes are numbered in the order they first appear: buildings shaped A, B, A get the
        // mesh indices 0, 1, 0.
        auto found = std::find(shapes.begin(), shapes.end(), shape);
        if (found == shapes.end()) {
            shapes.push_back(shape);
            // The push may have moved the vector's storage, so the iterator is taken afresh before
            // the index is computed from it.
            found = shapes.end() - 1;
        }
        a->building_mesh_of.push_back(static_cast<int>(found - shapes.begin()));
    }
    // The shapes' meshes spread over a few threads; the rest is made meanwhile here.
    a->building_meshes.resize(shapes.size());
    const std::size_t workers = 4;
    // Declared after the shapes and the assets, so it is destroyed before them. A future from
    // std::async waits in its destructor, so even if a mesh below throws, no thread outlives the
    // data it captured by reference.
    std::vector<std::future<void>> jobs;
    for (std::size_t w = 0; w < workers; ++w)
        jobs.push_back(std::async(std::launch::async, [&, w] {
            // Each thread strides through the shapes from its own start: with 10 shapes, thread 1
            // makes 1, 5 and 9. No two threads write the same slot and the vector was sized
            // beforehand, so no lock is needed.
            for (std::size_t i = w; i < shapes.size(); i += workers)
                a->building_meshes[i] = levels_of([&](int d) { return building_mesh(shapes[i], d); }, building_shares);
        }));

    a->ground_tiles = city_ground_tiles(plan);
    a->park_ground = park_ground_mesh(plan);
    for (int v = 0; v < prop_variants; ++v) {
        // Each variant gets its own seed derived from the city's, so the same city grows the same
        // trees again.
        a->tree_meshes[v] = prop_meshes(PropKind::broadleaf, derive_seed(seed, 100u + static_cast<std::uint32_t>(v)));
        a->tree_lods[v] = prop_lods(PropKind::broadleaf, a->tree_meshes[v], 1.0f);
    }
    for (int body = 0; body < car_body_count; ++body)
        a->cars[body] = levels_of([&](int d) { return car_mesh(static_cast<CarBody>(body), d); }, car_shares);
    a->bench = levels_of([](int d) { return bench_mesh(d); }, furniture_shares);
    a->street_light = levels_of([](int d) { return street_light_mesh(d); }, furniture_shares);
    a->lamp = lamp_mesh();
    // The last share is zero, so the fountain, like the buildings, never drops out with distance.
    a->fountain = levels_of([](int d) { return fountain_mesh(d); }, {0.05f, 0.015f, 0.0f});
    a->sniper_post = sniper_post_mesh(derive_seed(seed, 7));
    a->shop_sign = shop_sign_mesh();
    // Waits for the building meshes, which must be complete before the assets are handed out. A
    // failure in a thread is thrown again here.
    for (auto& job : jobs) job.get();
    return a;
}

namespace {

using CityCache = AssetCache<std::uint32_t, CityAssets>;

// One district is ever played; the one asked for last is kept.
CityCache& cache() {
    // Asking for another seed pushes the earlier district out of the cache, but a CityBuild still
    // holding it keeps it alive.
    static CityCache instance([](const std::uint32_t& seed) { return make_city_assets(seed); }, 1);
    return instance;
}

// The position is relative to the parent and yaw is in degrees about the vertical.
engine::Object& child(engine::Scene& scene, engine::Object& parent, std::string name, Vec3 position, float yaw = 0.0f) {
    engine::Object& o = scene.create_object(std::move(name), &parent);
    o.transform().set_local_position(position);
    if (yaw != 0.0f) o.transform().set_local_rotation(engine::math::angle_axis(yaw, engine::math::up));
    return o;
}

// The mesh is shared, while the returned renderer belongs to this object, so callers can colour it
// without touching its neighbours.
engine::MeshRenderer& draw(engine::Object& o, const MeshWithLods& m) {
    auto& r = o.add_component<engine::MeshRenderer>();
    r.mesh = m.mesh;
    r.lods = m.lods;
    return r;
}

// Takes half extents, as the car sizes are given, and doubles them for the collider's full size.
engine::BoxCollider& box(engine::Object& o, Vec3 half, Vec3 center) {
    auto& c = o.add_component<engine::BoxCollider>();
    c.size = 2.0f * half;
    c.center = center;
    return c;
}

// Paints a district's cars wear, from the street's usual greys to a few loud ones.
Vec4 paint(Rng& rng) {
    static const Vec4 paints[] = {{0.92f, 0.92f, 0.92f, 1.0f}, {0.12f, 0.12f, 0.13f, 1.0f}, {0.55f, 0.56f, 0.58f, 1.0f},
                                  {0.62f, 0.1f, 0.08f, 1.0f},  {0.1f, 0.2f, 0.45f, 1.0f},   {0.8f, 0.7f, 0.2f, 1.0f},
                                  {0.2f, 0.36f, 0.22f, 1.0f},  {0.32f, 0.3f, 0.34f, 1.0f}};
    return paints[rng.range(0, static_cast<int>(std::size(paints)))];
}

// Height is ignored. A point exactly on the radius counts as outside, so a radius of zero keeps
// nothing free.
bool near_any(Vec3 p, const std::vector<Vec3>& points, float radius) {
    return std::any_of(points.begin(), points.end(), [&](Vec3 q) {
        const float dx = p.x - q.x;
        const float dz = p.z - q.z;
        return dx * dx + dz * dz < radius * radius;
    });
}

// Distance on the ground from p to the segment a-b.
float to_segment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec2 ab(b.x - a.x, b.z - a.z);
    const Vec2 ap(p.x - a.x, p.z - a.z);
    const float len2 = glm::dot(ab, ab);
    // The share of the way along a-b nearest to p, held to the ends. For a = (0, 0), b = (10, 0)
    // and p = (13, 4), 1.3 becomes 1 and the distance is 5. A segment of no length gives the
    // distance to a.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(ap - ab * t);
}

// No car parks where a route crosses the road.
bool on_a_route(Vec3 p, const CityPlan& plan) {
    // A loop has one more segment, from its last point back to its first: four points give four
    // segments when looped and three when open. Adding to i rather than subtracting from the size
    // keeps an empty route from wrapping round.
    for (const CityRoute& r : plan.routes)
        for (std::size_t i = 0; i + 1 < r.points.size() + (r.loop ? 1 : 0); ++i)
            if (to_segment(p, r.points[i], r.points[(i + 1) % r.points.size()]) < 3.5f) return true;
    return false;
}

CarBody body_of(Rng& rng) {
    // Takes one draw whatever the outcome: 0.4 gives a saloon, 0.6 a hatchback and 0.9 a van.
    const float pick = rng.unit();
    return pick < 0.5f ? CarBody::saloon : pick < 0.85f ? CarBody::hatchback : CarBody::van;
}

}  // namespace

// Returns at once when the district is kept and ready. Otherwise it blocks while this or another
// thread makes it, and a failure reaches the caller as an exception.
std::shared_ptr<const CityAssets> city_assets(std::uint32_t seed) { return cache().get(seed); }

// Queues the seed for the cache's worker thread and returns without waiting for the meshes.
void prefetch_city(std::uint32_t seed) { cache().prefetch(seed); }

void forget_kept_city() { cache().forget(); }

// The assets must not be null. They are read but not changed, so several scenes may be built from
// the same ones.
CityBuild place_city(engine::Scene& scene, engine::Object* parent, std::shared_ptr<const CityAssets> assets,
                     const CityDressing& dressing) {
    CityBuild out;
    out.assets = assets;
    const CityAssets& a = *assets;
    const CityPlan& plan = a.plan;

    // Made under an inactive root and switched on at the end, so each
    // component's hooks run once with its fields set.
    engine::Object& root = scene.create_object("City", parent);
    root.set_active(false);
    out.root = &root;

    engine::Object& ground = child(scene, root, "Street", Vec3(0.0f));
    for (std::size_t i = 0; i < a.ground_tiles.size(); ++i)
        child(scene, ground, "StreetTile" + std::to_string(i), Vec3(0.0f)).add_component<engine::MeshRenderer>().mesh =
            a.ground_tiles[i];
    // Under the whole district and far round it, its top at the street.
    box(ground, Vec3(800.0f, 1.0f, 800.0f), Vec3(0.0f, -1.0f, 0.0f));
    // Drawn without a collider of its own; the street's box lies beneath it.
    engine::Object& park = child(scene, ground, "ParkGround", Vec3(0.0f));
    park.add_component<engine::MeshRenderer>().mesh = a.park_ground;
    out.ground = &ground;

    engine::Object& buildings = child(scene, root, "Buildings", Vec3(0.0f));
    out.buildings = &buildings;
    for (std::size_t i = 0; i < plan.buildings.size(); ++i) {
        const CityBuilding& b = plan.buildings[i];
        engine::Object& o = child(scene, buildings, "Building" + std::to_string(i), b.center, b.yaw);
        // Buildings of one shape share a mesh, and the tint on each renderer tells them apart.
        draw(o, a.building_meshes[static_cast<std::size_t>(a.building_mesh_of[i])]).material.base_color = b.tint;
        // Shots stop on the walls and the roof; the parapet is for the eye only.
        box(o, Vec3(0.5f * b.width, 0.5f * b.height(), 0.5f * b.depth), Vec3(0.0f, 0.5f * b.height(), 0.0f));
        if (b.frontage == Frontage::shop_front) {
            // A child of the building, so its position is in the building's space and turns with
            // the building's yaw.
            engine::Object& sign = child(scene, o, "ShopSign", shop_sign_position(b));
            auto& r = sign.add_component<engine::MeshRenderer>();
            r.mesh = a.shop_sign;
            if (dressing.shop_lit) r.material.emissive = 0.7f;
        }
    }

    engine::Object& props = child(scene, root, "CityProps", Vec3(0.0f));
    out.props = &props;
    // The names carry the index in the plan's whole list, so the numbers within one kind can have
    // gaps.
    for (std::size_t i = 0; i < plan.props.size(); ++i) {
        const CityProp& p = plan.props[i];
        switch (p.kind) {
            case CityPropKind::tree: {
                engine::Object& o = child(scene, props, "Tree" + std::to_string(i), p.position, p.yaw);
                o.transform().set_local_scale(Vec3(p.scale));
                // A variant outside the range takes the nearest one there is, since it indexes the
                // mesh and level arrays below.
                const int v = std::clamp(p.variant, 0, prop_variants - 1);
                auto& r = o.add_component<engine::MeshRenderer>();
                r.mesh = a.tree_meshes[v].levels[0];
                r.lods = a.tree_lods[v];
                // The tree's one collider is its trunk, raised by half its height so that it
                // starts at the ground; the crown gets none.
                auto& trunk = o.add_component<engine::CapsuleCollider>();
                trunk.radius = trunk_radius;
                trunk.height = trunk_height;
                trunk.direction = 1;
                trunk.center = Vec3(0.0f, 0.5f * trunk_height, 0.0f);
                out.trees.push_back(&o);
                break;
            }
            case CityPropKind::bench: {
                engine::Object& o = child(scene, props, "Bench" + std::to_string(i), p.position, p.yaw);
                draw(o, a.bench);
                // Half a height of 0.45 centred at 0.45 makes the box reach from the ground to
                // 0.9.
                box(o, Vec3(0.9f, 0.45f, 0.25f), Vec3(0.0f, 0.45f, -0.05f));
                out.hard_props.push_back(&o);
                break;
            }
            case CityPropKind::street_light: {
                engine::Object& o = child(scene, props, "StreetLight" + std::to_string(i), p.position, p.yaw);
                draw(o, a.street_light);
                if (dressing.street_lights_lit) {
                    // The lamp is a separate object, made just for lit streets, so it can glow
                    // while the post keeps its plain material.
                    engine::Object& lamp = child(scene, o, "Lamp", street_lamp_position);
                    auto& r = lamp.add_component<engine::MeshRenderer>();
                    r.mesh = a.lamp;
                    r.material.emissive = 1.0f;
                }
                break;
            }
            case CityPropKind::fountain: {
                engine::Object& o = child(scene, props, "Fountain", p.position, p.yaw);
                draw(o, a.fountain);
                box(o, Vec3(2.2f, 0.95f, 2.2f), Vec3(0.0f, 0.95f, 0.0f));
                out.hard_props.push_back(&o);
                break;
            }
            case CityPropKind::sniper_post: {
                engine::Object& o = child(scene, props, "SniperPost" + std::to_string(i), p.position, p.yaw);
                o.add_component<engine::MeshRenderer>().mesh = a.sniper_post;
                break;
            }
            case CityPropKind::rooftop_unit: break;
        }
    }

    engine::Object& cars = child(scene, root, "ParkedCars", Vec3(0.0f));
    // Seeded from the dressing, not the city, so the same district can be parked differently from
    // one scene to the next.
    Rng rng(derive_seed(dressing.seed, 0xca7u));
    for (std::size_t i = 0; i < plan.parking.size(); ++i) {
        const ParkingPlace& place = plan.parking[i];
        // The share, body and paint are drawn before any place is turned down, so each place uses
        // up the same draws. Freeing a spot through keep_free then removes its car and leaves the
        // bodies and paints of the others as they were.
        const bool parked = rng.unit() < dressing.parked_share;
        const CarBody body = body_of(rng);
        const Vec4 colour = paint(rng);
        if (!parked || near_any(place.position, dressing.keep_free, dressing.keep_free_radius) ||
            on_a_route(place.position, plan))
            continue;
        engine::Object& o = child(scene, cars, "Car" + std::to_string(i), place.position, place.yaw);
        draw(o, a.cars[static_cast<int>(body)]).material.base_color = colour;
        const Vec3 half = car_half_size(body);
        box(o, half, Vec3(0.0f, half.y, 0.0f));
        out.parked_cars.push_back(&o);
    }
    // Staged cars stand where the dressing puts them, with no check against free spots or routes,
    // and use no random draws. They join the same list, after the parked ones.
    for (std::size_t i = 0; i < dressing.staged_cars.size(); ++i) {
        const StagedCar& staged = dressing.staged_cars[i];
        engine::Object& o = child(scene, cars, "StagedCar" + std::to_string(i), staged.position, staged.yaw);
        draw(o, a.cars[static_cast<int>(staged.body)]).material.base_color = staged.paint;
        const Vec3 half = car_half_size(staged.body);
        box(o, half, Vec3(0.0f, half.y, 0.0f));
        out.parked_cars.push_back(&o);
    }

    engine::Object& traffic = child(scene, root, "Traffic", Vec3(0.0f));
    if (!plan.traffic_loop.empty() && dressing.moving_cars > 0) {
        // Spread evenly along the loop by distance.
        float total = 0.0f;
        const std::size_t n = plan.traffic_loop.size();
        for (std::size_t i = 0; i < n; ++i) total += glm::distance(plan.traffic_loop[i], plan.traffic_loop[(i + 1) % n]);
        for (int c = 0; c < dressing.moving_cars; ++c) {
            // The distance from the loop's start, used up side by side until it falls within one.
            // On a square with sides of 100, the second of three cars starts at 133.3, uses up the
            // first side and stands 33.3 along the next.
            float at = total * static_cast<float>(c) / static_cast<float>(dressing.moving_cars);
            std::size_t seg = 0;
            for (; seg < n; ++seg) {
                const float len = glm::distance(plan.traffic_loop[seg], plan.traffic_loop[(seg + 1) % n]);
                if (at <= len) break;
                at -= len;
            }
            // Rounding in the sums can carry the search past the last side; this wraps it to the
            // first instead of reading beyond the points.
            seg %= n;
            const Vec3 a0 = plan.traffic_loop[seg];
            const Vec3 a1 = plan.traffic_loop[(seg + 1) % n];
            const Vec3 dir = engine::math::normalized(a1 - a0);
            const Vec3 pos = a0 + dir * at;
            // Yaw is measured from +z toward +x, so a car heading along +x gets 90 degrees.
            const float yaw = std::atan2(dir.x, dir.z) * engine::math::rad_to_deg;
            const CarBody body = body_of(rng);
            engine::Object& o = child(scene, traffic, "MovingCar" + std::to_string(c), pos, yaw);
            draw(o, a.cars[static_cast<int>(body)]).material.base_color = paint(rng);
            out.moving_cars.push_back(&o);
        }
    }

    // The sun: its light travels from where it stands, down toward the street.
    engine::Object& sun = child(scene, root, "Sun", Vec3(0.0f, 100.0f, 0.0f));
    // Azimuth turns from +z toward +x and elevation rises from the horizon: 90 and 30 degrees put
    // the sun at about (0.87, 0.5, 0), and its light travels along the opposite vector.
    const float az = dressing.sun_azimuth * engine::math::deg_to_rad;
    const float el = dressing.sun_elevation * engine::math::deg_to_rad;
    const Vec3 towards_sun(std::sin(az) * std::cos(el), std::sin(el), std::cos(az) * std::cos(el));
    // With the sun overhead the light runs along the vertical, which then could not fix the roll,
    // so +z serves as the up direction.
    sun.transform().set_rotation(engine::math::look_rotation(-towards_sun, Vec3(0.0f, 0.0f, 1.0f)));
    auto& light = sun.add_component<engine::Light>();
    light.color = dressing.sun_color;
    light.intensity = dressing.sun_intensity;
    out.sun = &sun;

    root.set_active(true);
    return out;
}

}  // namespace content
