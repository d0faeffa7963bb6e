// The meshes: solids from the builder face outward; rifles, trees, rocks,
// bushes, the hide and the sky are built at their sizes, deterministically,
// and the eight rifles are eight different guns.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "content/mesh_builder.h"
#include "content/prop_meshes.h"
#include "content/bullet_mesh.h"
#include "content/rifle_mesh.h"
#include "content/sky.h"
#include "content/sniper_hide.h"

namespace {

using content::MeshBuilder;
using engine::Vec3;
using engine::Vec4;

// Sizes are compared first, so memcmp reads no further than the shorter vertex array. The
// comparison is on raw bytes, with no tolerance: a rebuilt mesh has to repeat every rounding step
// exactly, and even 0.0 against -0.0 counts as a difference.
bool same(const engine::Mesh& a, const engine::Mesh& b) {
    return a.vertices.size() == b.vertices.size() && a.indices == b.indices &&
           std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(engine::Vertex)) == 0;
}

// Share of the triangles that face away from `inside` (by their winding).
float outward_share(const engine::Mesh& m, Vec3 inside) {
    std::size_t out = 0;
    // Writing the bound as i + 2 < size, rather than size - 2, keeps the unsigned arithmetic from
    // wrapping on an empty index list.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]].position;
        const Vec3 b = m.vertices[m.indices[i + 1]].position;
        const Vec3 c = m.vertices[m.indices[i + 2]].position;
        // The cross product of two edges gives the normal implied by the winding, and the centroid
        // minus `inside` points away from the middle. Corners (1,0,0), (0,1,0), (0,0,1) around the
        // origin give normal (1,1,1) and centroid (1/3,1/3,1/3), a dot product of 1, so outward;
        // swapping two corners gives -1. A triangle without area gives 0 and is not counted as
        // outward.
        if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - inside) > 0.0f) ++out;
    }
    // Equal counts divide to exactly 1, so callers can compare without a tolerance. An empty mesh
    // gives 0/0, a NaN that equals neither 1 nor 0, so such a comparison fails.
    return static_cast<float>(out) / static_cast<float>(m.triangle_count());
}

TEST(MeshBuilder, EverySolidFacesOutwardAlsoThroughAMirror) {
    const Vec4 white(1.0f);
    // Each solid is laid around the origin, because the origin is the inside point passed to
    // outward_share below.
    const std::pair<const char*, std::function<void(MeshBuilder&)>> solids[] = {
        {"box", [&](MeshBuilder& b) { b.box(Vec3(0.0f), Vec3(1.0f, 2.0f, 0.5f), white); }},
        {"ellipsoid", [&](MeshBuilder& b) { b.ellipsoid(Vec3(0.0f), Vec3(1.0f, 0.5f, 2.0f), white); }},
        {"cylinder", [&](MeshBuilder& b) { b.cylinder(Vec3(0, -1, 0), Vec3(0.3f, 1, 0.2f), 0.5f, 0.3f, white); }},
        {"cone", [&](MeshBuilder& b) { b.cone(Vec3(0, -1, 0), Vec3(0, 1, 0), 0.7f, white); }},
        {"loft", [&](MeshBuilder& b) {
             b.loft(-1.0f, 1.0f, [](float u) { return content::Section{0.3f + 0.4f * u, 0.5f, 0.0f}; }, content::flat_color(white));
         }},
    };
    for (const auto& [name, add] : solids) {
        for (const bool mirrored : {false, true}) {
            MeshBuilder b(name);
            // Scaling x by -1 reverses the winding of every triangle, so the builder has to turn
            // the index order back for the faces to stay outward. The transform is set before the
            // solid is added, so that it is in force while the vertices are made.
            if (mirrored) b.set_transform(glm::scale(engine::Mat4(1.0f), Vec3(-1.0f, 1.0f, 1.0f)));
            add(b);
            const engine::Mesh m = b.build();
            ASSERT_GT(m.triangle_count(), 0u) << name;
            EXPECT_EQ(outward_share(m, Vec3(0.0f)), 1.0f) << name << (mirrored ? " mirrored" : "");
            for (const auto& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << name;
        }
    }
}

TEST(Rounds, TheBulletAndTheCaseLieAlongZAtTheirSizeFacingOutward) {
    struct Case {
        const char* name;
        engine::MeshRef mesh;
        float length;
        float radius;
    };
    // The widest part of the case is expected 2% beyond shell_case_radius, hence the factor on the
    // radius that the bounds are compared with.
    for (const Case& c : {Case{"bullet", content::bullet_mesh(), content::bullet_length, content::bullet_radius},
                          Case{"case", content::shell_case_mesh(), content::shell_case_length,
                               1.02f * content::shell_case_radius}}) {
        SCOPED_TRACE(c.name);
        const engine::Mesh& m = *c.mesh;
        EXPECT_NEAR(m.bounds_max.z - m.bounds_min.z, c.length, 1e-4f);
        EXPECT_NEAR(m.bounds_min.z, -0.5f * c.length, 1e-4f) << "centred on the origin";
        EXPECT_NEAR(m.bounds_max.x, c.radius, 1e-4f);
        EXPECT_NEAR(m.bounds_max.y, c.radius, 1e-4f);
        EXPECT_EQ(outward_share(m, Vec3(0.0f)), 1.0f);
        // Millimetre-sized parts still get proper normals to be lit by.
        for (const auto& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
    }
    // The bullet ends in a point at its nose and on a base narrower than its band.
    const engine::MeshRef bullet = content::bullet_mesh();
    // The nose starts far above any radius of the bullet, so the check below fails unless some
    // vertex really lies near the tip.
    float nose = 1.0f, base = 0.0f;
    for (const auto& v : bullet->vertices) {
        const float r = std::hypot(v.position.x, v.position.y);
        // Only the last hundredth of the length at either end is looked at, since z runs from -0.5
        // to 0.5 of the length. The smallest radius is kept at the nose, where one vertex on the
        // axis makes the point, and the largest at the base, where the whole rim has to stay
        // narrow.
        if (v.position.z > 0.49f * content::bullet_length) nose = std::min(nose, r);
        if (v.position.z < -0.49f * content::bullet_length) base = std::max(base, r);
    }
    EXPECT_LT(nose, 1e-4f);
    EXPECT_LT(base, 0.85f * content::bullet_radius);
}

TEST(Rifles, EightDistinctRiflesOfFirstPersonSize) {
    // Earlier rifles are kept so that each new one is compared with all before it; eight rifles
    // make 28 pairs.
    std::vector<engine::MeshRef> meshes;
    for (int id = 0; id < content::rifle_model_count; ++id) {
        SCOPED_TRACE(id);
        const content::RifleModel model = content::rifle_model(id);
        const engine::MeshRef mesh = content::rifle_mesh(id);
        ASSERT_TRUE(mesh);
        EXPECT_GT(mesh->triangle_count(), 500u);
        EXPECT_GE(model.length, 0.95f);
        EXPECT_LE(model.length, 1.3f);
        // Origin at the grip: the stock behind, the barrel ahead, the scope above.
        EXPECT_LT(mesh->bounds_min.z, -0.3f);
        EXPECT_GT(mesh->bounds_max.z, 0.6f);
        EXPECT_LT(mesh->bounds_min.y, 0.0f);
        EXPECT_GT(mesh->bounds_max.y, 0.1f);
        // The muzzle point has to sit within a hundredth of the mesh's front end, so a change to
        // the barrel's length must move both.
        EXPECT_NEAR(model.muzzle.z, mesh->bounds_max.z, 0.01f);
        // The eye point lies above the bore and behind the grip, which is at z = 0.
        EXPECT_GT(model.scope_eye.y, model.muzzle.y);
        EXPECT_LT(model.scope_eye.z, 0.0f);
        // The order of the ids matters: 0 to 5 are bolt-action and the later ones are not, though
        // every rifle must still supply a bolt and a magazine mesh.
        EXPECT_EQ(model.bolt_action, id < 6);
        ASSERT_TRUE(model.bolt && model.magazine);
        EXPECT_GT(model.bolt->triangle_count(), 0u);
        EXPECT_GT(model.magazine->triangle_count(), 0u);
        // The whole rifle is its parts in place.
        EXPECT_EQ(mesh->vertices.size(), model.body->vertices.size() + model.bolt->vertices.size() + model.magazine->vertices.size());
        for (const auto& v : mesh->vertices) EXPECT_EQ(v.color.w, 1.0f);
        EXPECT_TRUE(same(*mesh, *content::rifle_mesh(id)));
        for (std::size_t other = 0; other < meshes.size(); ++other) EXPECT_FALSE(same(*mesh, *meshes[other])) << other;
        meshes.push_back(mesh);
    }
    // One id past each end of the valid range 0 to 7 has to throw rather than be clamped or
    // wrapped.
    EXPECT_THROW(content::rifle_model(8), std::out_of_range);
    EXPECT_THROW(content::rifle_mesh(-1), std::out_of_range);
}

// The height limits apply to the top of the bounds above the origin, not to the full extent, so
// the part sunk into the ground does not count. `make` takes only a seed, which lets meshes from
// different functions share one loop.
struct PropSize {
    const char* name;
    std::function<engine::MeshRef(std::uint32_t)> make;
    float min_height;
    float max_height;
};

TEST(PropMeshes, StandOnTheirOriginAtTheirSizeAndFollowTheirSeed) {
    const PropSize props[] = {
        {"conifer", [](std::uint32_t s) { return content::tree_mesh(content::TreeKind::conifer, s); }, 10.0f, 17.0f},
        {"broadleaf", [](std::uint32_t s) { return content::tree_mesh(content::TreeKind::broadleaf, s); }, 7.0f, 14.0f},
        {"bush", [](std::uint32_t s) { return content::bush_mesh(s); }, 0.6f, 2.0f},
        {"rock", [](std::uint32_t s) { return content::rock_mesh(s); }, 0.5f, 2.0f},
        {"hide", [](std::uint32_t s) { return content::sniper_hide_mesh(s); }, content::hide_deck_height + 2.2f,
         content::hide_deck_height + 3.2f},
    };
    for (const PropSize& p : props) {
        SCOPED_TRACE(p.name);
        for (const std::uint32_t seed : {1u, 2u, 99u}) {
            const engine::MeshRef m = p.make(seed);
            ASSERT_TRUE(m);
            EXPECT_GT(m->triangle_count(), 20u);
            // Trunks and posts reach a little into the ground, so a slope shows no gap.
            EXPECT_GE(m->bounds_min.y, -0.8f);
            EXPECT_LE(m->bounds_min.y, 0.05f);
            EXPECT_GE(m->bounds_max.y, p.min_height);
            EXPECT_LE(m->bounds_max.y, p.max_height);
            EXPECT_TRUE(same(*m, *p.make(seed)));
        }
        // Two seeds must give different bytes for every prop, the hide included, so none may
        // ignore its seed.
        EXPECT_FALSE(same(*p.make(1), *p.make(2)));
    }
}

TEST(PropMeshes, CoarserLevelsKeepTheShapeWithFewerTriangles) {
    using content::PropKind;
    struct Budget {
        PropKind kind;
        const char* name;
        // Mean triangles of level 0 over the seeds, and the most of level 2.
        float mean_full;
        // A cap on each seed separately, unlike the mean above; 0 means that the kind has no level
        // 2 mesh at all.
        std::size_t most_far;
    };
    const Budget budgets[] = {{PropKind::conifer, "conifer", 110.0f, 20},
                              {PropKind::broadleaf, "broadleaf", 250.0f, 40},
                              {PropKind::bush, "bush", 100.0f, 0},
                              {PropKind::rock, "rock", 80.0f, 12}};
    for (const Budget& b : budgets) {
        SCOPED_TRACE(b.name);
        float full = 0.0f;
        for (std::uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(seed);
            const content::PropMeshes m = content::prop_meshes(b.kind, seed);
            ASSERT_TRUE(m.levels[0] && m.levels[1]);
            // Summed over the eight seeds and divided by 8 after the loop, so a single seed may
            // exceed the budget if others make up for it.
            full += static_cast<float>(m.levels[0]->triangle_count());
            // About a third of the full mesh at level 1.
            EXPECT_LE(m.levels[1]->triangle_count() * 2, m.levels[0]->triangle_count());
            // Together with the line before, this keeps level 1 between a fifth and a half of
            // level 0: for 100 triangles, 20 to 50. Multiplying avoids the rounding of an integer
            // division.
            EXPECT_GE(m.levels[1]->triangle_count() * 5, m.levels[0]->triangle_count());
            if (b.most_far == 0) {
                EXPECT_FALSE(m.levels[2]);
            } else {
                ASSERT_TRUE(m.levels[2]);
                EXPECT_LE(m.levels[2]->triangle_count(), b.most_far);
                // Four triangles are the fewest that can close a solid.
                EXPECT_GT(m.levels[2]->triangle_count(), 3u);
            }
            // The same draws at every level: the same place and height, within
            // a fifth of the size; across, a coarse solid's corners reach out
            // further so that it covers as much as the round one.
            const Vec3 size = m.levels[0]->bounds_max - m.levels[0]->bounds_min;
            for (int level = 1; level < content::prop_detail_levels; ++level) {
                // Bushes have no level 2, so there is nothing to compare.
                if (!m.levels[level]) continue;
                const engine::Mesh& coarse = *m.levels[level];
                for (int axis = 0; axis < 3; ++axis) {
                    // Slack scales with the full mesh's own extent on that axis. A tree 12 high
                    // and 5 wide may differ by 2.4 at the top or bottom and by 2.0 on each side.
                    const float slack = (axis == 1 ? 0.2f : 0.4f) * size[axis];
                    EXPECT_NEAR(coarse.bounds_max[axis], m.levels[0]->bounds_max[axis], slack) << level << " " << axis;
                    EXPECT_NEAR(coarse.bounds_min[axis], m.levels[0]->bounds_min[axis], slack) << level << " " << axis;
                }
                // Asking for one level alone must give the same bytes as taking it from the whole
                // set.
                EXPECT_TRUE(same(coarse, *content::prop_mesh(b.kind, seed, level)));
            }
            // Level 0 is the mesh a caller gets without asking for a level.
            EXPECT_TRUE(same(*m.levels[0], *content::prop_mesh(b.kind, seed)));
        }
        EXPECT_LE(full / 8.0f, b.mean_full);
    }
}

TEST(PropMeshes, CoarserLevelsTakeOverFromTheLargestShareDown) {
    using content::PropKind;
    for (const PropKind kind : {PropKind::conifer, PropKind::broadleaf, PropKind::bush, PropKind::rock}) {
        const content::PropMeshes m = content::prop_meshes(kind, 5);
        for (const float scale : {0.6f, 1.0f, 2.0f}) {
            SCOPED_TRACE(static_cast<int>(kind));
            SCOPED_TRACE(scale);
            const auto lods = content::prop_lods(kind, m, scale);
            // Asserted rather than expected, because lods[1] is read further down.
            ASSERT_GE(lods.size(), 2u);
            // The list holds only the replacements for level 0, so it opens with level 1. Each
            // later entry takes over at a smaller screen height.
            EXPECT_EQ(lods.front().mesh, m.levels[1]);
            for (std::size_t i = 0; i < lods.size(); ++i) {
                EXPECT_GT(lods[i].screen_height, 0.0f);
                EXPECT_LT(lods[i].screen_height, 0.2f);
                if (i > 0) {
                    EXPECT_LT(lods[i].screen_height, lods[i - 1].screen_height);
                }
            }
            const bool tree = kind == PropKind::conifer || kind == PropKind::broadleaf;
            // The comparison is strict: a rock exactly at boulder_scale is still treated as a
            // small stone.
            const bool boulder = kind == PropKind::rock && scale > content::boulder_scale;
            // Trees stay in sight; bushes and stones go when they would be a pixel or two.
            if (tree) {
                EXPECT_EQ(lods.back().mesh, m.levels[2]);
            } else {
                // An entry without a mesh ends the list, which is how a prop stops being drawn.
                EXPECT_FALSE(lods.back().mesh);
            }
            if (boulder) {
                // A boulder passes through level 2 before it vanishes, so its list needs a third
                // entry for the empty mesh.
                EXPECT_EQ(lods[1].mesh, m.levels[2]);
            }
        }
    }
}

TEST(PropMeshes, TheHideLeavesTheViewAheadOpenAboveItsParapet) {
    const engine::MeshRef hide = content::sniper_hide_mesh(1);
    // Looking out from the deck, over the parapet and under the roof, nothing
    // stands in the front half of the hide between those heights.
    const float eye_low = content::hide_parapet_height + 0.05f;
    // The parapet height is measured from the mesh's origin, like position.y, while this upper
    // limit is built up from the deck.
    const float eye_high = content::hide_deck_height + 2.0f;
    for (const auto& v : hide->vertices) {
        // Ahead is +z, so vertices behind 0.3 are skipped, as are those below or above the band of
        // view.
        if (v.position.z < 0.3f || v.position.y < eye_low || v.position.y > eye_high) continue;
        // What remains in the band may only stand within 0.2 of the left or right edge, or beyond
        // it, as corner posts do.
        EXPECT_GT(std::fabs(v.position.x), content::hide_half_size - 0.2f) << v.position.x << ", " << v.position.y << ", " << v.position.z;
    }
}

TEST(Sky, TheDomeIsSeenFromInsideAndFadesToTheHorizon) {
    const engine::MeshRef sky = content::sky_dome_mesh(1000.0f);
    // Seen from the centre no triangle may face outward, the reverse of the solids above.
    EXPECT_EQ(outward_share(*sky, Vec3(0.0f)), 0.0f);
    // How much bluer than red the sky is at the zenith and nearest the horizon.
    float top_blue = 0.0f;
    float horizon_blue = 0.0f;
    // Starts above any possible height, so the first vertex always replaces it and horizon_blue is
    // taken from a real vertex.
    float nearest_horizon = 1e9f;
    for (const auto& v : sky->vertices) {
        EXPECT_NEAR(glm::length(v.position), 1000.0f, 0.5f);
        // Above 990 on a radius of 1000 means within about 8 degrees of straight up.
        if (v.position.y > 990.0f) top_blue = v.color.z - v.color.x;
        if (std::fabs(v.position.y) < nearest_horizon) {
            nearest_horizon = std::fabs(v.position.y);
            horizon_blue = v.color.z - v.color.x;
        }
    }
    // A zenith with blue 0.7 and red 0.2 scores 0.5; a horizon with 0.8 and 0.7 scores 0.1, and
    // 0.5 is above 0.3, so that sky passes.
    EXPECT_GT(top_blue, horizon_blue + 0.2f);
}

}  // namespace
