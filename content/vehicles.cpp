/*
 * Assembles a helicopter or a jeep as a small tree of scene objects and hands back pointers to the
 * parts a caller will turn or fill. Each build first gets its set of part meshes, reusing a living
 * one of the same kind and seed or making all levels of all parts at once. It then measures the
 * full body mesh for the vehicle's radius and gives the root and each spinning child a renderer
 * scaled to that radius. The renderers own the set between them; the cache only watches it.
 */
#include "content/vehicles.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "content/vehicle_meshes.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"

namespace content {

namespace {

// Shares of the screen's height the whole vehicle's bounding sphere spans
// below which its parts draw their coarser levels.
constexpr float vehicle_lod1 = 0.07f;
constexpr float vehicle_lod2 = 0.025f;

using Levels = std::array<engine::MeshRef, vehicle_detail_levels>;

// The part meshes of one vehicle, shared by every vehicle of its kind and seed.
struct VehicleMeshes {
    // Indexed by position: the body is 0, then the main and tail rotors, or the jeep's wheel. The
    // order in the builders' lambdas must match the indices they draw with.
    std::vector<Levels> parts;
};

enum class Kind { helicopter, jeep };

template <class Make>
std::shared_ptr<const VehicleMeshes> shared_meshes(Kind kind, std::uint32_t seed, Make&& make) {
    static std::mutex mutex;
    static std::map<std::pair<Kind, std::uint32_t>, std::weak_ptr<const VehicleMeshes>> sets;
    // Held while the meshes are made, so a second thread asking for the same set waits and then
    // finds it instead of making its own.
    const std::lock_guard lock(mutex);
    auto& slot = sets[{kind, seed}];
    // A new slot and one whose vehicles are all gone both lock to null, and the set is made
    // afresh.
    if (auto found = slot.lock()) return found;
    auto set = std::make_shared<VehicleMeshes>(make());
    slot = set;
    return set;
}

template <class Part>
Levels levels_of(Part&& part) {
    Levels levels;
    for (int d = 0; d < vehicle_detail_levels; ++d) levels[static_cast<std::size_t>(d)] = part(d);
    return levels;
}

// Half the box's diagonal, so the sphere encloses the box's corners.
float sphere_radius(const engine::Mesh& mesh) { return 0.5f * glm::length(mesh.bounds_max - mesh.bounds_min); }

// Every part of a vehicle switches to its coarser levels at the same distance.
void draw_levels(engine::Object& object, const std::shared_ptr<const VehicleMeshes>& owner, const Levels& levels,
                 float vehicle_radius) {
    auto& renderer = object.add_component<engine::MeshRenderer>();
    // Points at one mesh but shares ownership of the whole set, so the cache's weak pointer stays
    // good while any part's renderer lives.
    renderer.mesh = engine::MeshRef(owner, levels[0].get());
    // A smaller part spans less of the screen at the same distance, so its thresholds shrink
    // alike: at a quarter of the vehicle's radius they become 0.0175 and 0.00625.
    const float part = sphere_radius(*levels[0]) / vehicle_radius;
    renderer.lods.push_back({engine::MeshRef(owner, levels[1].get()), vehicle_lod1 * part});
    renderer.lods.push_back({engine::MeshRef(owner, levels[2].get()), vehicle_lod2 * part});
}

engine::Object& child(engine::Scene& scene, engine::Object& parent, std::string name, engine::Vec3 at) {
    engine::Object& o = scene.create_object(std::move(name), &parent);
    o.transform().set_local_position(at);
    o.set_layer(parent.layer());
    return o;
}

}  // namespace

HelicopterBuild build_helicopter(engine::Scene& scene, engine::Object* parent, std::uint32_t seed) {
    const auto meshes = shared_meshes(Kind::helicopter, seed, [seed] {
        return VehicleMeshes{{levels_of([seed](int d) { return helicopter_body_mesh(seed, d); }),
                              levels_of([seed](int d) { return main_rotor_mesh(seed, d); }),
                              levels_of([seed](int d) { return tail_rotor_mesh(seed, d); })}};
    });
    const engine::Mesh& body = *meshes->parts[0][0];
    const float front = body.bounds_max.z;
    const float back = body.bounds_min.z;
    // The rotor disc reaches 5.2 m from its hub, so the body's length counts only beyond 10.4 m.
    const float radius = std::max(main_rotor_radius, 0.5f * (front - back));

    HelicopterBuild out;
    engine::Object& root = scene.create_object("Helicopter", parent);
    out.root = &root;
    draw_levels(root, meshes, meshes->parts[0], radius);
    engine::Object& main = child(scene, root, "MainRotor", helicopter_mast_top);
    draw_levels(main, meshes, meshes->parts[1], radius);
    engine::Object& tail = child(scene, root, "TailRotor", helicopter_tail_hub);
    draw_levels(tail, meshes, meshes->parts[2], radius);
    out.main_rotor = {&main, engine::Vec3(0.0f, 1.0f, 0.0f), 324.0f};
    out.tail_rotor = {&tail, engine::Vec3(1.0f, 0.0f, 0.0f), 1650.0f};
    out.length = front - back;
    // The rotor mesh has its hub at the origin, so its top is measured up from the mast's top.
    out.height = helicopter_mast_top.y + meshes->parts[1][0]->bounds_max.y;
    return out;
}

JeepBuild build_jeep(engine::Scene& scene, engine::Object* parent, std::uint32_t seed) {
    const auto meshes = shared_meshes(Kind::jeep, seed, [seed] {
        return VehicleMeshes{{levels_of([seed](int d) { return jeep_body_mesh(seed, d); }),
                              levels_of([](int d) { return jeep_wheel_mesh(d); })}};
    });
    const engine::Mesh& body = *meshes->parts[0][0];
    const float radius = sphere_radius(body);

    JeepBuild out;
    engine::Object& root = scene.create_object("Jeep", parent);
    out.root = &root;
    draw_levels(root, meshes, meshes->parts[0], radius);
    static constexpr const char* names[4] = {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"};
    for (int i = 0; i < 4; ++i) {
        // Even indices go left and the first two go front, matching the names: 0 lands at (-0.74,
        // 1.12) in x and z, 3 at (0.74, -1.12).
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * jeep_wheel_x;
        const float z = (i < 2 ? 1.0f : -1.0f) * jeep_axle_z;
        engine::Object& wheel = child(scene, root, names[i], engine::Vec3(x, jeep_wheel_radius, z));
        draw_levels(wheel, meshes, meshes->parts[1], radius);
        // 10 m/s over the wheel's circumference.
        out.wheels[static_cast<std::size_t>(i)] = {&wheel, engine::Vec3(1.0f, 0.0f, 0.0f),
                                                   10.0f / (2.0f * engine::math::pi * jeep_wheel_radius) * 60.0f};
    }
    // For working out other speeds: 10 m/s gives about 251 rpm, 5 m/s about 126.
    out.wheel_radius = jeep_wheel_radius;
    out.driver_seat = &child(scene, root, "DriverSeat", jeep_driver_floor);
    out.length = body.bounds_max.z - body.bounds_min.z;
    return out;
}

}  // namespace content
