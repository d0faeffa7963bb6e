#include "content/valley.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "content/mesh_builder.h"
#include "content/prop_meshes.h"
#include "content/rng.h"
#include "content/sniper_hide.h"
#include "content/terrain_mesh.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"
#include "engine/render/mesh_renderer.h"

namespace content {

namespace {

// Props are merged by tiles of this size, so the valley draws in a few dozen
// batches and the renderer can still skip tiles out of view.
constexpr float tile_size = 160.0f;

engine::Object& child(engine::Scene& scene, engine::Object& parent, std::string name, engine::Vec3 position) {
    engine::Object& o = scene.create_object(std::move(name), &parent);
    o.transform().set_position(position);
    return o;
}

void add_prop_collider(engine::Scene& scene, engine::Object& colliders, const PropPlacement& p, int index) {
    const std::string name = "PropCollider" + std::to_string(index);
    switch (p.kind) {
        case PropKind::conifer:
        case PropKind::broadleaf: {
            auto& trunk = child(scene, colliders, name, p.position).add_component<engine::CapsuleCollider>();
            trunk.radius = 0.35f * p.scale;
            trunk.height = 7.0f * p.scale;
            trunk.direction = 1;
            trunk.center = Vec3(0.0f, 3.5f * p.scale, 0.0f);
            break;
        }
        case PropKind::rock:
            // Only boulders a bullet could not pass over; pebbles would cost collision for nothing.
            if (p.scale > 1.2f) {
                auto& stone = child(scene, colliders, name, p.position).add_component<engine::SphereCollider>();
                stone.radius = 0.7f * p.scale;
                stone.center = Vec3(0.0f, 0.45f * p.scale, 0.0f);
            }
            break;
        case PropKind::bush: break;
    }
}

}  // namespace

ValleyBuild build_valley(engine::Scene& scene, engine::Object* parent, std::uint32_t seed,
                         const std::vector<ClearRegion>& keep_clear, const TerrainSettings& settings) {
    ValleyBuild out;
    auto terrain = std::make_shared<const TerrainData>(make_terrain(derive_seed(seed, 1), settings));
    out.terrain = terrain;
    engine::Object& root = scene.create_object("Valley", parent);
    out.root = &root;

    engine::Object& ground = child(scene, root, "Terrain", terrain->origin);
    ground.add_component<engine::MeshRenderer>().mesh = terrain_mesh(*terrain);
    auto& field = ground.add_component<engine::TerrainCollider>();
    field.columns = terrain->columns;
    field.rows = terrain->rows;
    field.cell_size = terrain->cell_size;
    field.heights = terrain->heights;
    out.ground = &ground;

    engine::Object& water = child(scene, root, "Water", terrain->origin);
    auto& surface = water.add_component<engine::MeshRenderer>();
    surface.mesh = water_mesh(*terrain);
    // See-through, so the renderer draws it after the ground, over the river bed.
    surface.material.base_color = engine::Vec4(1.0f, 1.0f, 1.0f, 0.8f);
    out.water = &water;

    // Every placement of a kind and variant shares one mesh, merged into its tile's batch.
    out.prop_seed = derive_seed(seed, 2);
    out.placements = scatter_props(out.prop_seed, *terrain, keep_clear);
    std::map<std::pair<PropKind, int>, engine::MeshRef> variants;
    std::map<std::pair<int, int>, MeshBuilder> tiles;
    engine::Object& props = child(scene, root, "Props", Vec3(0.0f));
    engine::Object& colliders = child(scene, props, "PropColliders", Vec3(0.0f));
    out.props = &props;
    for (std::size_t i = 0; i < out.placements.size(); ++i) {
        const PropPlacement& p = out.placements[i];
        auto& mesh = variants[{p.kind, p.variant}];
        if (!mesh) mesh = prop_mesh(p.kind, prop_mesh_seed(out.prop_seed, p.kind, p.variant));
        const std::pair<int, int> tile{static_cast<int>(std::floor(p.position.x / tile_size)),
                                       static_cast<int>(std::floor(p.position.z / tile_size))};
        MeshBuilder& batch =
            tiles.try_emplace(tile, "Props_" + std::to_string(tile.first) + "_" + std::to_string(tile.second)).first->second;
        const Vec3 tile_origin(static_cast<float>(tile.first) * tile_size, 0.0f, static_cast<float>(tile.second) * tile_size);
        batch.set_transform(glm::translate(Mat4(1.0f), p.position - tile_origin) *
                            glm::mat4_cast(engine::math::angle_axis(p.yaw, Vec3(0, 1, 0))) * glm::scale(Mat4(1.0f), Vec3(p.scale)));
        batch.append(*mesh);
        add_prop_collider(scene, colliders, p, static_cast<int>(i));
    }
    for (auto& [tile, batch] : tiles) {
        const Vec3 tile_origin(static_cast<float>(tile.first) * tile_size, 0.0f, static_cast<float>(tile.second) * tile_size);
        engine::MeshRef mesh = batch.share();
        engine::Object& o = child(scene, props, mesh->name, tile_origin);
        o.add_component<engine::MeshRenderer>().mesh = std::move(mesh);
    }

    engine::Object& hide = child(scene, root, "SniperHide", terrain->sniper_spot);
    hide.add_component<engine::MeshRenderer>().mesh = sniper_hide_mesh(derive_seed(seed, 3));
    auto& deck = hide.add_component<engine::BoxCollider>();
    deck.size = Vec3(2.0f * hide_half_size, hide_deck_height, 2.0f * hide_half_size);
    deck.center = Vec3(0.0f, 0.5f * hide_deck_height, 0.0f);
    out.hide = &hide;
    return out;
}

}  // namespace content
