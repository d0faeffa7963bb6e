// Trees, bushes and rocks over the valley: the same seed places the same
// props; nothing stands on the sniper's spot, in the river or in a region the
// caller keeps clear; the animals' ground stays open.

#include <gtest/gtest.h>

#include <cmath>

#include "content/props.h"
#include "content/terrain.h"

namespace {

using content::PropKind;
using content::PropPlacement;

const content::TerrainData& valley() {
    static const content::TerrainData terrain = content::make_terrain(21);
    return terrain;
}

bool same(const PropPlacement& a, const PropPlacement& b) {
    return a.kind == b.kind && a.position == b.position && a.yaw == b.yaw && a.scale == b.scale && a.variant == b.variant;
}

bool is_tree(PropKind k) { return k == PropKind::conifer || k == PropKind::broadleaf; }

TEST(Props, SameSeedSamePropsOtherSeedOthers) {
    const auto a = content::scatter_props(3, valley());
    const auto b = content::scatter_props(3, valley());
    const auto c = content::scatter_props(4, valley());
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(same(a[i], b[i])) << i;
    const bool differ = a.size() != c.size() || !std::equal(a.begin(), a.end(), c.begin(), same);
    EXPECT_TRUE(differ);
}

TEST(Props, EveryKindIsPlacedOnTheGroundInItsVariants) {
    const auto props = content::scatter_props(3, valley());
    int counts[4] = {};
    for (const auto& p : props) {
        ++counts[static_cast<int>(p.kind)];
        EXPECT_GE(p.variant, 0);
        EXPECT_LT(p.variant, content::prop_variants);
        EXPECT_GT(p.scale, 0.0f);
        const float ground = content::height_at(valley(), p.position.x, p.position.z);
        EXPECT_LE(p.position.y, ground + 1e-3f);
        EXPECT_GE(p.position.y, ground - 1.0f);
    }
    // A wooded valley, not a forest nobody could draw.
    EXPECT_GT(counts[0] + counts[1], 300);
    EXPECT_LT(counts[0] + counts[1], 6000);
    for (const int n : counts) EXPECT_GT(n, 50);
}

TEST(Props, SpotRiverAndCallersRegionsStayClear) {
    const content::ClearRegion road{{-300.0f, 200.0f}, 40.0f};
    const auto& t = valley();
    const auto props = content::scatter_props(3, t, {road});
    for (const auto& p : props) {
        const engine::Vec2 at(p.position.x, p.position.z);
        EXPECT_GE(glm::length(at - engine::Vec2(t.sniper_spot.x, t.sniper_spot.z)), content::spot_clearance(t));
        EXPECT_GE(content::distance_to_river(t, at.x, at.y), content::river_clearance(t, p.kind));
        EXPECT_GE(glm::length(at - road.center), road.radius);
    }
    EXPECT_GT(content::spot_clearance(t), t.spot_radius);
    EXPECT_GT(content::river_clearance(t, PropKind::rock), t.river_half_width);
}

TEST(Props, TheAnimalsGroundIsOpenCountry) {
    const auto props = content::scatter_props(3, valley());
    int inside = 0;
    int around = 0;
    for (const auto& p : props) {
        const bool on_floor = std::fabs(p.position.x) <= 150.0f && p.position.z >= 100.0f && p.position.z <= 450.0f;
        // A band of the same area beside it, beyond the floor.
        const bool beside = p.position.x > 200.0f && p.position.x <= 500.0f && p.position.z >= 100.0f && p.position.z <= 450.0f;
        if (on_floor) {
            EXPECT_FALSE(is_tree(p.kind)) << p.position.x << ", " << p.position.z;
            ++inside;
        }
        if (beside) ++around;
    }
    EXPECT_LT(inside * 4, around);
    // In the wedge the sniper looks down over, nothing that could stand in the way.
    for (const auto& p : props) {
        if (p.position.z > 10.0f && p.position.z < 100.0f && std::fabs(p.position.x) < 20.0f + p.position.z) {
            EXPECT_FALSE(is_tree(p.kind)) << p.position.x << ", " << p.position.z;
        }
    }
}

}  // namespace
