// Camera rays and projections, the main camera and drawing order.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

using engine::Camera;
using engine::Vec2;
using engine::Vec3;

namespace {

// Compares each component by itself. The default tolerance suits directions and small positions;
// pixel coordinates in the hundreds are given a wider one.
void expect_near(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A camera at height 10 turned to face +X, with its lens and screen left at their defaults. The
// expected values below depend on those defaults: a 1280 by 720 screen, a 60 degree field of view
// and a near distance of 0.3.
struct CameraTest : ::testing::Test {
    engine::World world;
    Camera* view = nullptr;
    void SetUp() override {
        world.load_scene_now("t", [&](engine::Scene& s) {
            auto& o = s.create_object("FPSCamera");
            o.set_tag("MainCamera");
            o.transform().set_position({0, 10, 0});
            o.transform().set_euler_angles({0, 90, 0});  // looking along +X
            view = &o.add_component<Camera>();
        });
    }
};

TEST_F(CameraTest, TheCentreRayIsTheViewDirectionAndScreenPointsRoundTrip) {
    const engine::Ray centre = view->viewport_point_to_ray({0.5f, 0.5f});
    expect_near(centre.direction, {1, 0, 0});
    // Rays start on the near plane and not at the camera itself, hence 0.3 along +X.
    expect_near(centre.origin, {0.3f, 10, 0});
    expect_near(view->screen_point_to_ray({640, 360}).direction, {1, 0, 0});

    // Top of the screen looks up by half the field of view.
    const Vec3 up = view->screen_point_to_ray({640, 0}).direction;
    // Screen y grows downwards, so y = 0 is the top edge, 30 degrees above the centre.
    EXPECT_NEAR(engine::math::angle(up, {1, 0, 0}), 30.0f, 1e-2f);
    EXPECT_GT(up.y, 0.0f);
    // A screen point to the right looks to the right of the view (towards -Z when facing +X).
    EXPECT_LT(view->screen_point_to_ray({1280, 360}).direction.z, 0.0f);

    // The third component of a screen point is the depth along the view, so a pixel and a depth
    // together name one point in the world and can be turned back.
    const Vec3 world_point = view->screen_to_world_point({900, 200, 50});
    const Vec3 back = view->world_to_screen_point(world_point);
    expect_near(back, {900, 200, 50}, 1e-2f);
    expect_near(view->world_to_screen_point({100, 10, 0}), {640, 360, 100}, 1e-2f);
}

TEST_F(CameraTest, MainCameraAndDrawingOrderFollowTagsDepthAndEnabled) {
    auto& scope_object = world.scene().create_object("GunCamera");
    auto& scope = scope_object.add_component<Camera>();
    // Cameras are listed by rising depth, so this one comes after the fixture's camera.
    scope.depth = 1;
    // One bit per layer: only bit 8 is set, so layer 8 is drawn and layer 0 is not.
    scope.culling_mask = 1 << 8;
    EXPECT_EQ(Camera::main(world), view);
    EXPECT_EQ(Camera::all(world), (std::vector<Camera*>{view, &scope}));
    EXPECT_TRUE(scope.draws_layer(8));
    EXPECT_FALSE(scope.draws_layer(0));
    view->set_enabled(false);
    // The other camera is enabled but lacks the tag, and it is not used as a substitute.
    EXPECT_EQ(Camera::main(world), nullptr);
    EXPECT_EQ(Camera::all(world), (std::vector<Camera*>{&scope}));
    // Two that could be the main one: the first in the hierarchy is.
    scope_object.set_tag("MainCamera");
    EXPECT_EQ(Camera::main(world), &scope);
    view->set_enabled(true);
    EXPECT_EQ(Camera::main(world), view);
}

}  // namespace

TEST(MeshRendererLods, TheCoarsestLodUnderTheShareIsDrawn) {
    engine::MeshRenderer renderer;
    renderer.mesh = std::make_shared<engine::Mesh>();
    auto half = std::make_shared<engine::Mesh>();
    auto quarter = std::make_shared<engine::Mesh>();
    // Listed from finest to coarsest with falling limits. A level takes over when the share is
    // below its limit, not at it: 0.4 still draws the full mesh and 0.39 the half one. Below 0.02
    // the null mesh means nothing is drawn.
    renderer.lods = {{half, 0.4f}, {quarter, 0.1f}, {nullptr, 0.02f}};
    const struct {
        float share;
        engine::MeshRef expected;
    } cases[] = {{1.5f, renderer.mesh}, {0.4f, renderer.mesh}, {0.39f, half}, {0.1f, half},
                 {0.05f, quarter},      {0.01f, nullptr}};
    for (const auto& c : cases) EXPECT_EQ(renderer.mesh_at(c.share), c.expected) << "share " << c.share;

    renderer.lods.clear();
    // Without levels the full mesh is used however small the share is.
    EXPECT_EQ(renderer.mesh_at(0.0f), renderer.mesh);
}
