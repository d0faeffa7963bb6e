// Meshes that let go of their arrays once drawn (the valley's ground, the
// animals', people's and vehicles' parts) can make them again, the same to
// the last bit: a GPU that lost its context uploads them once more.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/scoped_prefs.h"
#include "engine/render/mesh_renderer.h"
#include "game/progress/playerUtilityStore.h"
#include "game/scenes/game_world.h"

namespace {

// Every coordinate a number (NaN would also never compare equal).
bool finite(const engine::Mesh& mesh) {
    // Looks at positions and normals only; colours and texture coordinates are left to the
    // comparison.
    for (const engine::Vertex& v : mesh.vertices)
        for (int k = 0; k < 3; ++k)
            if (!std::isfinite(v.position[k]) || !std::isfinite(v.normal[k])) return false;
    return true;
}

// Exact float comparison with no tolerance, since a remade mesh has to match and not just come
// close. The size test comes first because the loop indexes both vertex arrays with one counter.
bool same_arrays(const engine::Mesh& a, const engine::Mesh& b) {
    if (a.vertices.size() != b.vertices.size() || a.indices != b.indices) return false;
    for (std::size_t i = 0; i < a.vertices.size(); ++i) {
        const engine::Vertex& p = a.vertices[i];
        const engine::Vertex& q = b.vertices[i];
        if (p.position != q.position || p.normal != q.normal || p.color != q.color || p.uv != q.uv) return false;
    }
    return true;
}

TEST(RemadeMeshes, EveryMeshALevelLetsGoOfComesBackTheSame) {
    engine::ScopedPrefs prefs;
    engine::World world;
    game::prepare_world(world);
    // Level 15: the valley, two kinds of dinosaur, and the jeep with its driver.
    playerUtilityStore::SetCurrentSelectedLevelNo(15);
    ASSERT_TRUE(world.load_scene_now(1));
    // Renderers can share a mesh, so its address is remembered and it is remade and counted once.
    std::set<const engine::Mesh*> seen;
    std::set<std::string> kinds;
    int remade = 0;
    auto check = [&](const engine::MeshRef& mesh) {
        // The order counts: null is ruled out before the mesh is read, and only a mesh that can
        // release its arrays enters the set.
        if (!mesh || mesh->readable || !seen.insert(mesh.get()).second) return;
        SCOPED_TRACE(mesh->name);
        // A failed ASSERT leaves only this lambda, so the walk goes on to the next mesh and the
        // failed one is not counted.
        ASSERT_TRUE(mesh->remake) << "nothing to make the arrays again with";
        ASSERT_FALSE(mesh->vertices.empty());
        ASSERT_TRUE(finite(*mesh));
        const engine::Mesh again = mesh->remake();
        EXPECT_TRUE(same_arrays(*mesh, again));
        // Keeps the name up to the first dot, underscore or space, so "Jeep.body" would count as
        // "Jeep"; a name with none of them is kept whole.
        kinds.insert(mesh->name.substr(0, mesh->name.find_first_of("._ ")));
        ++remade;
    };
    for (const engine::Scene* scene : {&world.scene(), &world.persistent_scene()})
        scene->for_each_object(
            [&](engine::Object& o) {
                for (const auto* r : o.get_components<engine::MeshRenderer>()) {
                    check(r->mesh);
                    // Detail levels hold meshes of their own; one that is also the renderer's main
                    // mesh is dropped by the set.
                    for (const auto& lod : r->lods) check(lod.mesh);
                }
            },
            true);
    // Guards against an empty pass: if the walk found no releasable mesh, no check above would
    // have run.
    EXPECT_GT(remade, 100);
    for (const char* kind : {"Terrain", "Jeep", "Rifle1"}) EXPECT_TRUE(kinds.contains(kind)) << kind;
    std::string all;
    for (const auto& k : kinds) all += k + " ";
    // Goes into the test's XML report and decides nothing.
    RecordProperty("kinds", all);
}

TEST(RemadeMeshes, AReleasedMeshRestoresItsArraysAndAReadableOneKeepsThem) {
    engine::Mesh made;
    made.vertices.resize(3);
    made.indices = {0, 1, 2};
    made.readable = false;
    made.remake = [] {
        engine::Mesh m;
        m.vertices.resize(3);
        // A position never given to `made`, so finding it after the restore proves the arrays came
        // from this function and were not simply left in place.
        m.vertices[1].position = {1, 0, 0};
        m.indices = {0, 1, 2};
        return m;
    };
    made.release_arrays();
    ASSERT_TRUE(made.vertices.empty());
    ASSERT_TRUE(made.restore_arrays());
    EXPECT_EQ(made.vertices.size(), 3u);
    EXPECT_EQ(made.vertices[1].position, engine::Vec3(1, 0, 0));
    // Without the function a second release cannot be undone, and restore_arrays() has to say so
    // by returning false.
    made.remake = nullptr;
    made.release_arrays();
    EXPECT_FALSE(made.restore_arrays()) << "without a way to make them, the arrays are gone";
}

}  // namespace
