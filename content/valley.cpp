#include "content/valley.h"

#include <future>
#include <string>
#include <utility>

#include "content/asset_cache.h"
#include "content/mesh_builder.h"
#include "content/prop_colliders.h"
#include "content/rng.h"
#include "content/sniper_hide.h"
#include "content/valley_navigation.h"
#include "engine/core/object.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"
#include "engine/render/mesh_renderer.h"

namespace content {

namespace {

// --- making the assets ---------------------------------------------------------

constexpr PropKind all_kinds[] = {PropKind::conifer, PropKind::broadleaf, PropKind::bush, PropKind::rock};

}  // namespace

std::shared_ptr<const ValleyAssets> make_valley_assets(std::uint32_t seed, const std::vector<ClearRegion>& keep_clear,
                                                       const TerrainSettings& settings) {
    auto a = std::make_shared<ValleyAssets>();
    a->seed = seed;
    a->keep_clear = keep_clear;
    a->settings = settings;
    auto terrain = std::make_shared<const TerrainData>(make_terrain(derive_seed(seed, 1), settings));
    a->terrain = terrain;
    a->prop_seed = derive_seed(seed, 2);
    // The ground's chunks and the scatter each spread over threads of their
    // own; the small meshes are made meanwhile on this one.
    auto ground = std::async(std::launch::async, [&] { return terrain_chunks(terrain); });
    a->placements = scatter_props(a->prop_seed, *terrain, keep_clear);
    // The animals' ground needs the trunks and boulders, so it is baked once
    // they stand, while the props' meshes are made.
    auto nav_mesh = std::async(std::launch::async, [&] { return bake_valley_nav_mesh(*terrain, a->placements); });
    for (const PropKind kind : all_kinds) {
        for (int v = 0; v < prop_variants; ++v) {
            PropVariant& variant = a->variants[static_cast<int>(kind)][v];
            variant.meshes = prop_meshes(kind, prop_mesh_seed(a->prop_seed, kind, v));
            variant.lods = prop_lods(kind, variant.meshes, 1.0f);
            variant.boulder_lods = prop_lods(kind, variant.meshes, boulder_scale + 1.0f);
        }
    }
    a->water = water_mesh(*terrain);
    a->hide = sniper_hide_mesh(derive_seed(seed, 3));
    a->ground = ground.get();
    a->nav_mesh = nav_mesh.get();
    return a;
}

namespace {

// --- the cache -------------------------------------------------------------------

struct Key {
    std::uint32_t seed;
    std::vector<ClearRegion> keep_clear;
    TerrainSettings settings;
    bool operator==(const Key&) const = default;
};

// The valley asked for last is kept: a level's valley is quick to make
// again, and a second one would cost its memory all through play.
using ValleyCache = AssetCache<Key, ValleyAssets>;

ValleyCache& cache() {
    static ValleyCache instance(
        [](const Key& key) { return make_valley_assets(key.seed, key.keep_clear, key.settings); }, 1);
    return instance;
}

// --- placing ---------------------------------------------------------------------

engine::Object& child(engine::Scene& scene, engine::Object& parent, std::string name, Vec3 position) {
    engine::Object& o = scene.create_object(std::move(name), &parent);
    o.transform().set_local_position(position);
    return o;
}

const char* kind_name(PropKind kind) {
    switch (kind) {
        case PropKind::conifer: return "Conifer";
        case PropKind::broadleaf: return "Broadleaf";
        case PropKind::bush: return "Bush";
        case PropKind::rock: break;
    }
    return "Rock";
}

// Trunks stop shots up to the crown and boulders stop them too; bushes and
// pebbles do not (they would cost collision for nothing). The sizes are the
// full-sized prop's: the object's scale makes them the placement's.
void add_prop_collider(engine::Object& o, const PropPlacement& p) {
    if (is_tree(p)) {
        auto& trunk = o.add_component<engine::CapsuleCollider>();
        trunk.radius = trunk_radius;
        trunk.height = trunk_height;
        trunk.direction = 1;
        trunk.center = Vec3(0.0f, 0.5f * trunk_height, 0.0f);
    } else if (is_boulder(p)) {
        auto& stone = o.add_component<engine::SphereCollider>();
        stone.radius = boulder_radius;
        stone.center = Vec3(0.0f, boulder_centre_height, 0.0f);
    }
}

}  // namespace

std::shared_ptr<const ValleyAssets> valley_assets(std::uint32_t seed, const std::vector<ClearRegion>& keep_clear,
                                                  const TerrainSettings& settings) {
    return cache().get(Key{seed, keep_clear, settings});
}

void forget_kept_valley() { cache().forget(); }

void prefetch_valley(std::uint32_t seed, const std::vector<ClearRegion>& keep_clear, const TerrainSettings& settings) {
    cache().prefetch(Key{seed, keep_clear, settings});
}

std::shared_ptr<const ValleyAssets> ready_valley_assets(std::uint32_t seed, const std::vector<ClearRegion>& keep_clear,
                                                        const TerrainSettings& settings) {
    Key key{seed, keep_clear, settings};
    if (auto assets = cache().if_ready(key)) return assets;
    cache().prefetch(std::move(key));
    return nullptr;
}

ValleyBuild place_valley(engine::Scene& scene, engine::Object* parent, std::shared_ptr<const ValleyAssets> assets) {
    ValleyBuild out;
    const ValleyAssets& a = *assets;
    const TerrainData& terrain = *a.terrain;
    out.assets = assets;
    out.terrain = a.terrain;

    // Everything is made under an inactive root and switched on at the end,
    // so each component's hooks run once, with its fields set (a terrain
    // collider enabled before its samples were given would complain).
    engine::Object& root = scene.create_object("Valley", parent);
    root.set_active(false);
    root.transform().set_position(Vec3(0.0f));
    root.transform().set_rotation(engine::math::identity());
    out.root = &root;

    engine::Object& ground = child(scene, root, "Terrain", terrain.origin);
    auto& field = ground.add_component<engine::TerrainCollider>();
    field.columns = terrain.columns;
    field.rows = terrain.rows;
    field.cell_size = terrain.cell_size;
    field.heights = terrain.heights;
    for (const TerrainChunk& chunk : a.ground) {
        engine::Object& o = child(scene, ground, chunk.mesh->name, chunk.offset);
        auto& renderer = o.add_component<engine::MeshRenderer>();
        renderer.mesh = chunk.mesh;
        renderer.lods = chunk.lods;
    }
    out.ground = &ground;
    // The animals walk on the valley's own mesh while it is there.
    root.add_component<engine::NavMeshSurface>().nav_mesh = a.nav_mesh;

    engine::Object& water = child(scene, root, "Water", terrain.origin);
    auto& surface = water.add_component<engine::MeshRenderer>();
    surface.mesh = a.water;
    // See-through, so the renderer draws it after the ground, over the river bed.
    surface.material.base_color = engine::Vec4(1.0f, 1.0f, 1.0f, 0.8f);
    out.water = &water;

    // One object per prop, drawing its variant's shared meshes (the renderer
    // draws all props of a mesh in one call).
    engine::Object& props = child(scene, root, "Props", Vec3(0.0f));
    out.props = &props;
    const Vec3 up(0.0f, 1.0f, 0.0f);
    std::string name;
    for (std::size_t i = 0; i < a.placements.size(); ++i) {
        const PropPlacement& p = a.placements[i];
        name = kind_name(p.kind);
        name += std::to_string(i);
        engine::Object& o = scene.create_object(name, &props);
        engine::Transform& t = o.transform();
        t.set_local_position(p.position);
        t.set_local_rotation(engine::math::angle_axis(p.yaw, up));
        t.set_local_scale(Vec3(p.scale));
        const PropVariant& variant = a.variant_of(p);
        auto& renderer = o.add_component<engine::MeshRenderer>();
        renderer.mesh = variant.meshes.levels[0];
        renderer.lods = is_boulder(p) ? variant.boulder_lods : variant.lods;
        add_prop_collider(o, p);
    }

    engine::Object& hide = child(scene, root, "SniperHide", terrain.sniper_spot);
    hide.add_component<engine::MeshRenderer>().mesh = a.hide;
    auto& deck = hide.add_component<engine::BoxCollider>();
    deck.size = Vec3(2.0f * hide_half_size, hide_deck_height, 2.0f * hide_half_size);
    deck.center = Vec3(0.0f, 0.5f * hide_deck_height, 0.0f);
    out.hide = &hide;

    root.set_active(true);
    return out;
}

ValleyBuild build_valley(engine::Scene& scene, engine::Object* parent, std::uint32_t seed,
                         const std::vector<ClearRegion>& keep_clear, const TerrainSettings& settings) {
    return place_valley(scene, parent, valley_assets(seed, keep_clear, settings));
}

}  // namespace content
