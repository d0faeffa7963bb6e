/*
 * Attaches to the ground and the solid props of a built valley a component that holds the impact
 * of their material. The impacts are made once by valley_surfaces and then shared by the zones
 * that use them.
 */
#include "game/scenes/valley_hit_zones.h"

#include "engine/physics/collider.h"
#include "game/actors/Hit_Normal.h"

namespace game {

namespace {
void add_zone(engine::Object& surface, const SurfaceImpact& impact) {
    auto& zone = surface.add_component<Hit_Normal>();
    zone.RootObject = surface;
    give_impact(zone, impact);
}
}  // namespace

ValleySurfaces valley_surfaces(engine::World& world, const SceneContent& content) {
    return {surface_impact(world, Surface::ground, content), surface_impact(world, Surface::wood, content),
            surface_impact(world, Surface::rock, content)};
}

void add_valley_hit_zones(const content::ValleyBuild& valley, const ValleySurfaces& surfaces) {
    if (valley.ground) add_zone(*valley.ground, surfaces.ground);
    if (!valley.props || !valley.assets) return;
    const auto& placements = valley.assets->placements;
    // Child i is taken to be placement i, so the props must stand in placement order; the loop
    // ends with the shorter of the two lists.
    for (int i = 0; i < valley.props->child_count() && i < static_cast<int>(placements.size()); ++i) {
        engine::Object& prop = valley.props->child(i);
        // Only what stops a shot can be struck: bushes and pebbles have no collider.
        if (!prop.get_component<engine::Collider>()) continue;
        const content::PropKind kind = placements[static_cast<std::size_t>(i)].kind;
        // Whatever has a collider and is not a rock counts as wood.
        add_zone(prop, kind == content::PropKind::rock ? surfaces.rock : surfaces.wood);
    }
}

}  // namespace game
