// The renderer drawing small scenes into a real GL ES context (run under a
// virtual display): cameras and their layers, lighting, the interface, motion
// blur and radial blur, particles, the mesh cache and screenshots, checked on
// the pixels it produced.

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen_effects.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/services/house_ads.h"
#include "engine/services/services.h"
#include "render/ad_overlays.h"
#include "engine/core/log.h"
#include "render/renderer.h"
#include "render/screenshot.h"
#include "render/text_renderer.h"

// Every allocation through operator new, counted so that a test can see the
// renderer's steady frames make none.
namespace {
// One counter for the whole process, so an allocation on another thread counts too. Memory taken
// straight from malloc does not pass through here and is not seen.
std::atomic<long> allocations{0};
}  // namespace

// All the plain forms, so that every one of them pairs with the deletes here
// (a sanitizer's own forms would not); not inlined, so the compiler does not
// pair a new in a caller with the free here.
namespace {
// Relaxed order is enough, since tests use the total alone and nothing else is published through
// it. A request for 0 bytes becomes 1, because malloc(0) may return null and the callers would
// take that for a failure.
void* counted_allocation(std::size_t size) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
// The throwing forms of new may not return null, so a failed malloc becomes std::bad_alloc here.
// The nothrow forms below call counted_allocation directly and hand the null on to their caller.
void* counted_allocation_or_throw(std::size_t size) {
    if (void* p = counted_allocation(size)) return p;
    throw std::bad_alloc();
}
}  // namespace

// Defining these at global scope replaces operator new for the whole test program, the engine's
// and the standard containers' allocations included. That is how the steady-frame tests can count
// what the renderer does inside.
[[gnu::noinline]] void* operator new(std::size_t size) {
    return counted_allocation_or_throw(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return counted_allocation_or_throw(size);
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counted_allocation(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counted_allocation(size);
}
// Every block from the forms above came from malloc, so free is its match whichever delete the
// compiler picks. A null pointer is fine, as free ignores it.
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
// The size the compiler passes is not needed, since free finds the block's size by itself.
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

using engine::Vec3;
using engine::Vec4;

// Channels as read back from the framebuffer, 0 to 255. The thresholds in the tests are
// differences on this scale.
struct Pixel {
    int r, g, b;
    // A plain mean, cut down to a whole number: (230, 25, 25) gives 280 / 3 = 93.
    int brightness() const { return (r + g + b) / 3; }
};

// One hidden-from-nobody window and GL ES 3 context for the whole suite.
class GlContext {
public:
    // Made on the first call and kept until the program ends, so the tests share one window and
    // one context. State left in the context by one test is there for the next.
    static GlContext& get() {
        static GlContext context;
        return context;
    }
    // False when a step of the constructor failed, and also between lose() and make().
    bool ok() const { return context_ != nullptr; }
    int width() const { return 320; }
    int height() const { return 240; }
    // Destroys the context with every GL object in it, and makes a new one.
    void lose() {
        // The context is unbound before it is deleted, so none is current until make(). A GL call
        // in that gap has nothing to work on.
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    void make() {
        // The new context starts empty: names of textures, buffers and programs from the old one
        // mean nothing in it, so whoever held them has to create them again.
        context_ = SDL_GL_CreateContext(window_);
        SDL_GL_MakeCurrent(window_, context_);
    }

private:
    // Failure throws nothing: an early return or a null window leaves context_ null, ok() reports
    // false and the fixture skips its tests.
    GlContext() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        // SDL reads these attributes when it creates the window and the context, so they have to
        // be set before both calls below.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("renderer test", 0, 0, width(), height(), SDL_WINDOW_OPENGL);
        // SDL_GL_CreateContext also makes the new context current, so no SDL_GL_MakeCurrent is
        // needed here.
        if (window_) context_ = SDL_GL_CreateContext(window_);
    }
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

// A box of half size `half`, faces wound clockwise seen from outside.
engine::MeshRef box_mesh(Vec3 half, Vec4 color) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "test box";
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (const float side : {-1.0f, 1.0f}) {
            // For each face n points outward and u and v are the other two axes, taken cyclically.
            // The corners are those of a cube from -1 to 1, and `half` stretches them per axis
            // only when they are stored.
            const Vec3 n = axes[a] * side;
            const Vec3 u = axes[(a + 1) % 3];
            const Vec3 v = axes[(a + 2) % 3];
            Vec3 corners[4] = {n - u - v, n + u - v, n + u + v, n - u + v};
            // The cyclic axes give the wanted winding on one side of each axis only. For +x, u x v
            // points along n and the order stays; for -x the dot product is -4, and swapping
            // corners 1 and 3 turns the face round.
            if (glm::dot(glm::cross(corners[1] - corners[0], corners[2] - corners[0]), n) < 0.0f)
                std::swap(corners[1], corners[3]);
            const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
            // Each face has four vertices of its own, 24 in all, because a corner shared by three
            // faces could not hold three normals. `base` is read before they are added, so the
            // face's indices start at its own first vertex.
            for (const Vec3& c : corners) mesh->vertices.push_back({c * half, n, color, {0, 0}});
            mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    mesh->update_bounds();
    return mesh;
}

// A box of half size `half` whose faces are each cut into n x n squares:
// 12 n^2 triangles, a stand-in for a detailed mesh.
engine::MeshRef fine_box_mesh(Vec3 half, Vec4 color, int n) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "fine test box";
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (const float side : {-1.0f, 1.0f}) {
            // Same face layout as box_mesh, but the winding is put right by turning u round before
            // any vertex is made, so that the whole grid of the face follows from it.
            const Vec3 normal = axes[a] * side;
            Vec3 u = axes[(a + 1) % 3];
            const Vec3 v = axes[(a + 2) % 3];
            // Wound as box_mesh's faces (clockwise seen from outside).
            if (glm::dot(glm::cross(u, v), normal) < 0.0f) u = -u;
            const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
            for (int j = 0; j <= n; ++j)
                for (int i = 0; i <= n; ++i) {
                    // Runs from -1 to 1 in n steps, both ends included: n = 4 gives -1, -0.5, 0,
                    // 0.5 and 1. That makes (n + 1)^2 vertices a face, and n has to be at least 1
                    // because it divides.
                    const float s = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(n);
                    const float t = -1.0f + 2.0f * static_cast<float>(j) / static_cast<float>(n);
                    mesh->vertices.push_back({(normal + u * s + v * t) * half, normal, color, {0, 0}});
                }
            const auto row = static_cast<std::uint32_t>(n + 1);
            for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(n); ++j)
                for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(n); ++i) {
                    // k is the square's corner of least s and t; k + 1 is its neighbour along u
                    // and k + row the one along v. With n = 4 a row is 5 long, so the first square
                    // of the second row has k = base + 5 and triangles (5, 6, 11) and (5, 11, 10),
                    // counted from base.
                    const std::uint32_t k = base + j * row + i;
                    mesh->indices.insert(mesh->indices.end(), {k, k + 1, k + row + 1, k, k + row + 1, k + row});
                }
        }
    mesh->update_bounds();
    return mesh;
}

// A flat square of half size `half` at y = 0, facing up.
engine::MeshRef ground_mesh(float half, Vec4 color) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "test ground";
    const Vec3 n{0, 1, 0};
    // The order goes round so that the cross product of the first triangle's edges points to +y,
    // along the normal, as it does for the boxes' faces. Reversed, the ground would face down.
    mesh->vertices = {{{-half, 0, -half}, n, color, {0, 0}},
                      {{-half, 0, half}, n, color, {0, 1}},
                      {{half, 0, half}, n, color, {1, 1}},
                      {{half, 0, -half}, n, color, {1, 0}}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    mesh->update_bounds();
    return mesh;
}

// Exercises the immediate interface: it hands over its label again at each on_gui call, with the
// rect and text it holds at that moment, so a test may set them after the component is made.
class LabelWriter : public engine::Component {
    ENGINE_COMPONENT(LabelWriter)
public:
    engine::Rect rect;
    std::string text;

private:
    void on_gui() override {
        // The pointer is tested because a world may have no immediate gui to give; then the label
        // is left out.
        if (auto* gui = engine::immediate_gui(world()))
            gui->label(rect, text, {28.0f, engine::TextAlign::middle_center, {}});
    }
};

// A widget placed from the canvas's top left, y up as canvas units are.
template <class W>
W& top_left(engine::Object& canvas, const char* name, engine::Vec2 position, engine::Vec2 size) {
    // With anchors and pivot at (0, 1) the position is that of the widget's top left corner,
    // measured from the canvas's. As y points up, moving down is negative: on a 320 x 240 canvas
    // shown at that size, {10, -10} puts the corner at pixel (10, 10).
    auto& w = canvas.scene().create_object(name, &canvas).add_component<W>();
    w.anchor_min = w.anchor_max = {0, 1};
    w.pivot = {0, 1};
    w.anchored_position = position;
    w.size = size;
    return w;
}

// Each test gets a world and a renderer of its own, while window and context are shared. The usual
// course is load(), then changes to the scene or camera_, then frame(), then reading pixels and
// stats, which describe the frame just drawn.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test's body from running, so the bodies may take a working
        // context and a non-null renderer_ for granted.
        if (!GlContext::get().ok()) GTEST_SKIP() << "no GL ES 3 context (is a display there?)";
        world_ = std::make_unique<engine::World>();
        world_->add_system(std::make_unique<engine::UiSystem>());
        // The world owns the renderer; renderer_ is only a view of it and lasts as long as world_.
        renderer_ = &world_->add_system(std::make_unique<render::Renderer>());
        ASSERT_TRUE(renderer_->ready());
        world_->set_screen_size(
            {static_cast<float>(GlContext::get().width()), static_cast<float>(GlContext::get().height())});
    }

    // A camera at (0, 2, -10) looking along +z, and a green ground.
    void load(const std::function<void(engine::Scene&)>& extra) {
        // Replaces the scene that was there. A test that loads in a loop gets a new camera each
        // time, so its culling mask, field of view and effects have to be set again after each
        // load.
        world_->load_scene_now("render test", [&](engine::Scene& scene) {
            engine::Object& eye = scene.create_object("Camera");
            eye.transform().set_position({0, 2, -10});
            camera_ = &eye.add_component<engine::Camera>();
            camera_->far_clip = 500.0f;
            scene.create_object("Ground").add_component<engine::MeshRenderer>().mesh =
                ground_mesh(100, {0.3f, 0.7f, 0.2f, 1});
            // Runs while the scene is still being built, after the camera and the ground exist, so
            // what it adds is part of the scene from the first frame.
            extra(scene);
        });
    }

    // The scope's image over the whole screen, on a canvas of its own.
    static engine::Image& add_scope(engine::Scene& scene) {
        engine::Object& canvas = scene.create_object("Canvas");
        canvas.add_component<engine::Canvas>();
        auto& scope = scene.create_object("Scope", &canvas).add_component<engine::Image>();
        // Anchors at opposite corners with a size of zero stretch the image over the whole canvas,
        // whatever the screen's size.
        scope.anchor_min = {0, 0};
        scope.anchor_max = {1, 1};
        scope.size = {0, 0};
        scope.sprite = "scope";
        scope.style = engine::Image::Style::scope;
        return scope;
    }

    // The box reaches one unit each way from `at`, so the face towards the camera lies at z - 1;
    // that is why tests read a box at z = 0 through a point at z = -1. Callers that pass {} as the
    // colour replace the mesh straight afterwards.
    engine::MeshRenderer& add_box(engine::Scene& scene, const char* name, Vec3 at, Vec4 color, int layer = 0) {
        engine::Object& o = scene.create_object(name);
        o.transform().set_position(at);
        o.set_layer(layer);
        auto& r = o.add_component<engine::MeshRenderer>();
        r.mesh = box_mesh({1, 1, 1}, color);
        return r;
    }

    // A fixed step of a sixtieth of a second, independent of real time, so runs of a test advance
    // the world alike.
    void frame() { world_->tick(1.0f / 60.0f); }

    // Screen pixel, origin top left.
    Pixel at(int x, int y) const {
        // GL counts rows from the bottom and the tests from the top, so row 0 is read as 239 and
        // row 239 as 0.
        std::uint8_t p[4] = {};
        glReadPixels(x, GlContext::get().height() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }
    Pixel at_world(Vec3 point) const {
        // Projects through camera_ as it is now, not as it was when the frame was drawn: after
        // moving or zooming the camera, draw a frame before reading. The point has to be on the
        // screen, and the fraction of a pixel is dropped.
        const Vec3 s = camera_->world_to_screen_point(point);
        return at(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    // The brightest pixel of a screen rectangle.
    int brightest(int x0, int y0, int x1, int y1) const {
        // The right and bottom edges are left out, and an empty rectangle gives 0. Each pixel is a
        // glReadPixels call of its own, 6000 of them for 150 x 40, so rectangles are best kept
        // small.
        int best = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) best = std::max(best, at(x, y).brightness());
        return best;
    }

    // Owns the systems and the scene that the two raw pointers below point into.
    std::unique_ptr<engine::World> world_;
    render::Renderer* renderer_ = nullptr;
    engine::Camera* camera_ = nullptr;
};

TEST_F(RendererTest, DrawsSkyLitGroundAndOnlyTheLayersTheCameraShows) {
    load([&](engine::Scene& scene) {
        add_box(scene, "Red", {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1});
        add_box(scene, "HiddenBlue", {3, 1, 0}, {0.1f, 0.1f, 0.9f, 1}, 8);
    });
    // All bits but the eighth: the default layer 0 of the red box and the ground stays visible,
    // layer 8 does not.
    camera_->culling_mask = ~(1 << 8);
    frame();

    const Pixel sky = at(160, 5);
    EXPECT_GT(sky.b, sky.r + 30) << "sky at the top";
    // Five rows from the bottom the view looks down at about 29 degrees, and from a height of 2 it
    // meets the ground some 3.6 units ahead, well short of the box.
    const Pixel ground = at(160, 235);
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(ground.g, ground.b);
    const Pixel red = at_world({0, 1, -1});
    EXPECT_GT(red.r, red.g + 60) << "the box's face towards the camera is drawn, not culled";
    // With the blue box left out, the line from the eye through this point goes on down to the
    // ground at z = 8, so green is expected here.
    const Pixel no_blue = at_world({3, 1, -1});
    EXPECT_LT(no_blue.b, no_blue.g + 20) << "layer 8 is masked out";
    EXPECT_EQ(renderer_->stats().cameras, 1);
    // The ground and the red box. A renderer on a masked layer does not count as drawn.
    EXPECT_EQ(renderer_->stats().mesh_draws, 2);
}

TEST_F(RendererTest, SunFromTheSceneLightsFacesTurnedToIt) {
    load([&](engine::Scene& scene) {
        add_box(scene, "White", {0, 1, 0}, {0.9f, 0.9f, 0.9f, 1});
        engine::Object& sun = scene.create_object("Sun");
        // Travelling along -z: from beyond the box towards the camera, onto the box's far side.
        sun.transform().set_forward({0, 0, -1});
        sun.add_component<engine::Light>().intensity = 1.0f;
    });
    frame();
    // The face seen by the camera has the normal (0, 0, -1). Light travelling along -z comes from
    // behind it and adds nothing; travelling along +z it meets the face head on. The same pixel is
    // read both times, so the sun is the sole difference.
    const int unlit_front = at_world({0, 1, -1}).brightness();
    // Now from behind the camera, onto the face it sees.
    world_->find("Sun")->transform().set_forward({0, 0, 1});
    frame();
    const int lit_front = at_world({0, 1, -1}).brightness();
    EXPECT_GT(lit_front, unlit_front + 60);
}

TEST_F(RendererTest, DepthOnlyCameraDrawsItsLayerOverTheViewBeforeIt) {
    load([&](engine::Scene& scene) {
        add_box(scene, "NearRed", {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1});
        // Behind the red box, so only a camera drawn later with fresh depth shows it.
        add_box(scene, "FarBlue", {0, 1, 6}, {0.1f, 0.1f, 0.9f, 1}, 8);
        engine::Object& over = scene.create_object("OverlayCamera");
        // Same place and angle as the first camera, so a point projected through camera_ lands on
        // the same pixel for both.
        over.transform().set_position({0, 2, -10});
        auto& c = over.add_component<engine::Camera>();
        // Cameras are drawn in rising depth, which puts this one after the first.
        c.depth = 1.0f;
        c.clear_depth_only = true;
        c.culling_mask = 1 << 8;
        c.field_of_view = 60.0f;
    });
    camera_->culling_mask = ~(1 << 8);
    frame();
    // The line of sight through this point drops 1 in 9, so at the blue box's near face, z = 5, it
    // is at y = 2 - 15/9 = 0.33, within the box's 0 to 2. The red box covers it there unless the
    // depth has been cleared.
    const Pixel centre = at_world({0, 1, -1});
    EXPECT_GT(centre.b, centre.r + 40) << "the overlay camera's box is drawn over the first camera's";
    const Pixel sky = at(160, 5);
    EXPECT_GT(sky.b, sky.r + 30) << "clearing depth only keeps the first camera's sky";
    EXPECT_EQ(renderer_->stats().cameras, 2);
}

TEST_F(RendererTest, FieldOfViewZoomsTheView) {
    load([&](engine::Scene& scene) { add_box(scene, "Red", {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1}); });
    // Looks at one pixel in sixteen, every fourth each way. Both counts are thinned alike, so
    // their ratio still stands for the ratio of the areas.
    auto red_pixels = [&] {
        int n = 0;
        for (int y = 0; y < 240; y += 4)
            for (int x = 0; x < 320; x += 4)
                if (const Pixel p = at(x, y); p.r > p.g + 60) ++n;
        return n;
    };
    frame();
    const int wide = red_pixels();
    camera_->field_of_view = 15.0f;
    frame();
    // The scale grows by tan(30) / tan(7.5) = 4.4 and the area by about 19, but the lower part of
    // the box leaves the narrow view: 1.19 of its 2 units of height remain. That leaves about 11
    // times the pixels, and 8 allows for the coarse sampling.
    EXPECT_GT(red_pixels(), wide * 8) << "a quarter of the angle shows the box about sixteen times as large";
}

TEST_F(RendererTest, EachMeshIsUploadedOnceAndFreedWithItsScene) {
    load([&](engine::Scene& scene) {
        // The local reference ends with the loading function, so afterwards the three renderers
        // alone keep the mesh alive. The last check depends on that: once the scene goes, nothing
        // holds the mesh.
        const auto shared = box_mesh({1, 1, 1}, {1, 1, 1, 1});
        for (int i = 0; i < 3; ++i) {
            engine::Object& o = scene.create_object("Box" + std::to_string(i));
            o.transform().set_position({static_cast<float>(i * 3 - 3), 1, 0});
            o.add_component<engine::MeshRenderer>().mesh = shared;
        }
    });
    for (int i = 0; i < 3; ++i) frame();
    // mesh_draws is counted afresh for each frame, while mesh_uploads adds up over the renderer's
    // life: after three frames it is still 2.
    EXPECT_EQ(renderer_->stats().mesh_draws, 4);
    EXPECT_EQ(renderer_->stats().mesh_uploads, 2u) << "the ground and the one shared box";
    world_->load_scene_now("empty", [](engine::Scene&) {});
    frame();
    EXPECT_EQ(renderer_->stats().meshes_cached, 0u);
}

TEST_F(RendererTest, AMeshOnlyDrawnLetsGoOfItsArraysAndStillDraws) {
    auto drawn_only = std::make_shared<engine::Mesh>(*box_mesh({1, 1, 1}, {0.9f, 0.1f, 0.1f, 1}));
    // Tells the renderer that nobody will read the arrays again, so it may empty them after the
    // upload.
    drawn_only->readable = false;
    const auto kept = box_mesh({1, 1, 1}, {0.1f, 0.1f, 0.9f, 1});
    load([&](engine::Scene& scene) {
        add_box(scene, "Red", {0, 1, 0}, {}).mesh = drawn_only;
        add_box(scene, "Blue", {3, 1, 0}, {}).mesh = kept;
    });
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_TRUE(drawn_only->vertices.empty());
    EXPECT_TRUE(drawn_only->indices.empty());
    EXPECT_FALSE(kept->vertices.empty()) << "a readable mesh keeps its arrays";
    const Pixel red = at_world({0, 1, -1});
    EXPECT_GT(red.r, red.g + 60) << "drawn from the GPU's copy";
    EXPECT_EQ(renderer_->stats().mesh_draws, 3);
    // Three frames and one upload for each mesh: the emptied arrays must not pass for a changed
    // mesh that needs uploading again.
    EXPECT_EQ(renderer_->stats().mesh_uploads, 3u);
}

// Once the scene is loaded, before anything is drawn, every mesh that is
// only drawn is on the GPU, whether the view shows it or not.
TEST_F(RendererTest, MeshesOnlyDrawnGoToTheGpuWithTheSceneSeenOrNot) {
    auto drawn_only = [](engine::Vec4 colour) {
        auto m = std::make_shared<engine::Mesh>(*box_mesh({1, 1, 1}, colour));
        m->readable = false;
        return m;
    };
    const auto hidden = drawn_only({1, 0, 0, 1});
    const auto behind = drawn_only({0, 1, 0, 1});
    const auto far_lod = drawn_only({0, 0, 1, 1});
    const auto prefab = drawn_only({1, 1, 0, 1});
    // Templates belong to the world, not to the scene, and are not drawn, yet the meshes they hold
    // are uploaded too. The prefab is made before load() so that it is there when the scene's
    // loading ends.
    world_->templates().create_object("Prefab").add_component<engine::MeshRenderer>().mesh = prefab;
    load([&](engine::Scene& scene) {
        engine::MeshRenderer& off = add_box(scene, "Hidden", {0, 1, 0}, {});
        off.mesh = hidden;
        off.object().set_active(false);
        add_box(scene, "Behind", {0, 1, -30}, {}).mesh = behind;
        engine::MeshRenderer& near = add_box(scene, "Near", {3, 1, 0}, {});
        // The box is near enough to be drawn with its full mesh, so far_lod would not be reached
        // by drawing alone.
        near.lods.push_back({far_lod, 0.01f});
    });
    // No frame has been drawn yet, so empty arrays show that the upload took place during the
    // load.
    for (const auto& mesh : {hidden, behind, far_lod, prefab}) {
        SCOPED_TRACE(mesh->bounds_max.x);
        EXPECT_TRUE(mesh->vertices.empty());
        EXPECT_TRUE(mesh->indices.empty());
    }
    frame();
    frame();
    // The ground and the near box are readable and go up when first drawn; the other four went up
    // with the scene. The second frame would show an upload made twice.
    EXPECT_EQ(renderer_->stats().mesh_uploads, 6u) << "the ground, the near box and the four, each once";
}

// Levels of detail. The camera at (0, 2, -10) looks along +z with a 60 degree
// field of view; a box of half size 1 has a bounding sphere of radius sqrt(3).
constexpr std::size_t ground_triangles = 2;
// Full and coarse meshes differ in triangle count, so stats().triangles tells which was drawn:
// with the ground, 2 + 192 = 194 for the fine box and 2 + 12 = 14 for the coarse one.
constexpr int fine_n = 4;
constexpr std::size_t fine_triangles = 12 * fine_n * fine_n;  // 192
constexpr std::size_t coarse_triangles = 12;

// The share of the screen's height the full mesh of a box of half size `half` at `at` spans.
float box_share(Vec3 at, float half, Vec3 eye, float fov_degrees) {
    // The bounding sphere of a cube reaches its corners, sqrt(3) times the half size from the
    // centre.
    const float radius = std::sqrt(3.0f) * half;
    // Held to at least the radius, so an eye inside the sphere neither divides by zero nor makes
    // the share grow without end.
    const float distance = std::max(glm::length(at - eye), radius);
    // The radius over half the view's height at that distance, which equals the diameter over the
    // full height. A unit box at z = 100 is 110 away: 1.732 / (110 * 0.577) = 0.027. At z = 0 it
    // is 10.05 away, and the share is 0.30.
    return radius / (distance * std::tan(fov_degrees * engine::math::deg_to_rad * 0.5f));
}

TEST_F(RendererTest, NearRendererDrawsItsFullMeshAndAFarOneItsLod) {
    engine::MeshRenderer* box = nullptr;
    load([&](engine::Scene& scene) {
        box = &add_box(scene, "Box", {0, 1, 100}, {0.9f, 0.1f, 0.1f, 1});
        box->mesh = fine_box_mesh({1, 1, 1}, {0.9f, 0.1f, 0.1f, 1}, fine_n);
        // The number is the share of the screen's height below which this mesh takes over from the
        // full one. The lod is blue and the full mesh red, so the pixels show which was used as
        // well as the counts do.
        box->lods.push_back({box_mesh({1, 1, 1}, {0.1f, 0.1f, 0.9f, 1}), 0.1f});
    });
    // Checks the test's own premise: the threshold has to lie between the shares at the two
    // distances, or the counts below would mean nothing.
    ASSERT_LT(box_share({0, 1, 100}, 1, {0, 2, -10}, 60), 0.1f);
    frame();
    EXPECT_EQ(renderer_->stats().triangles, ground_triangles + coarse_triangles);
    EXPECT_EQ(renderer_->stats().mesh_draws, 2);
    EXPECT_EQ(renderer_->stats().lod_meshes, 1);
    EXPECT_EQ(renderer_->stats().renderers, 2);
    EXPECT_EQ(renderer_->stats().mesh_uploads, 2u) << "the far box's full mesh is measured, not uploaded";
    const Pixel far = at_world({0, 1, 99});
    EXPECT_GT(far.b, far.r + 30) << "the lod's own (blue) vertices";

    world_->find("Box")->transform().set_position({0, 1, 0});
    ASSERT_GT(box_share({0, 1, 0}, 1, {0, 2, -10}, 60), 0.1f);
    frame();
    EXPECT_EQ(renderer_->stats().triangles, ground_triangles + fine_triangles);
    EXPECT_EQ(renderer_->stats().lod_meshes, 0);
    // The full mesh goes up now, in the first frame that draws it; the lod uploaded earlier stays
    // counted.
    EXPECT_EQ(renderer_->stats().mesh_uploads, 3u);
    const Pixel near = at_world({0, 1, -1});
    EXPECT_GT(near.r, near.b + 60) << "the full mesh's red";
}

TEST_F(RendererTest, EmptyLodDrawsNothing) {
    load([&](engine::Scene& scene) {
        auto& box = add_box(scene, "Pebble", {0, 1, 40}, {0.9f, 0.1f, 0.1f, 1});
        box.mesh = fine_box_mesh({1, 1, 1}, {0.9f, 0.1f, 0.1f, 1}, fine_n);
        box.lods.push_back({box_mesh({1, 1, 1}, {0.9f, 0.1f, 0.1f, 1}), 0.1f});
        // A null mesh means that nothing is drawn below this share. Thresholds go down the list,
        // so the coarse box serves from 0.1 to 0.04 and nothing below that; at z = 40 the share is
        // 0.06.
        box.lods.push_back({nullptr, 0.04f});
    });
    // 0.04 < share < 0.1 at 50 m: the coarse box.
    frame();
    EXPECT_EQ(renderer_->stats().triangles, ground_triangles + coarse_triangles);
    EXPECT_EQ(renderer_->stats().lod_hidden, 0);

    // At z = 100 the share falls to 0.027, below the last threshold. The renderer is then counted
    // in lod_hidden and takes neither a mesh draw nor a draw call.
    world_->find("Pebble")->transform().set_position({0, 1, 100});
    frame();
    EXPECT_EQ(renderer_->stats().triangles, ground_triangles);
    EXPECT_EQ(renderer_->stats().mesh_draws, 1) << "the ground only";
    EXPECT_EQ(renderer_->stats().draw_calls, 1);
    EXPECT_EQ(renderer_->stats().lod_hidden, 1);
    const Pixel there = at_world({0, 1, 99});
    EXPECT_LT(there.r, there.g + 10) << "nothing red where the pebble would be";
}

TEST_F(RendererTest, NarrowFieldOfViewBringsTheFullMeshBackAtTheSameDistance) {
    load([&](engine::Scene& scene) {
        auto& box = add_box(scene, "Box", {0, 1, 100}, {0.9f, 0.1f, 0.1f, 1});
        box.mesh = fine_box_mesh({1, 1, 1}, {0.9f, 0.1f, 0.1f, 1}, fine_n);
        box.lods.push_back({box_mesh({1, 1, 1}, {0.1f, 0.1f, 0.9f, 1}), 0.1f});
    });
    frame();
    EXPECT_EQ(renderer_->stats().triangles, ground_triangles + coarse_triangles);
    // Nothing in the scene moves. Ten degrees raise the share from 0.027 to 0.18, past the
    // threshold, so the lod has to be chosen from the camera's current angle and not only when a
    // renderer changes.
    camera_->field_of_view = 10.0f;
    ASSERT_GT(box_share({0, 1, 100}, 1, {0, 2, -10}, 10), 0.1f);
    frame();
    EXPECT_EQ(renderer_->stats().triangles, ground_triangles + fine_triangles);
    EXPECT_EQ(renderer_->stats().lod_meshes, 0);
    const Pixel zoomed = at_world({0, 1, 99});
    EXPECT_GT(zoomed.r, zoomed.b + 60);
}

TEST_F(RendererTest, ShareIsMeasuredOnTheFullMeshesScaledSphere) {
    // Scaled twice: radius 2 sqrt(3). The lod is a small box off to the side,
    // so measuring it instead of the full mesh would give another share.
    const Vec3 at{0, 1, 20};
    // Radius 3.46 at a distance of 30.02 gives a share of 0.2. The thresholds tried are 0.206,
    // where the share is below and the lod is drawn, and 0.194, where the full mesh stays. That
    // pins the renderer's measure to within 3 percent.
    const float share = box_share(at, 2.0f, {0, 2, -10}, 60);
    for (const float above : {1.03f, 0.97f}) {
        SCOPED_TRACE(above > 1.0f ? "threshold just above the share" : "threshold just below the share");
        load([&](engine::Scene& scene) {
            auto& box = add_box(scene, "Box", at, {0.9f, 0.1f, 0.1f, 1});
            box.transform().set_local_scale({2, 2, 2});
            box.mesh = fine_box_mesh({1, 1, 1}, {0.9f, 0.1f, 0.1f, 1}, fine_n);
            auto lod = std::make_shared<engine::Mesh>(*box_mesh({0.2f, 0.2f, 0.2f}, {0.1f, 0.1f, 0.9f, 1}));
            for (auto& v : lod->vertices) v.position += Vec3(0.5f, 0.5f, 0.0f);
            box.lods.push_back({lod, share * above});
        });
        frame();
        EXPECT_EQ(renderer_->stats().triangles,
                  ground_triangles + (above > 1.0f ? coarse_triangles : fine_triangles));
    }
}

TEST_F(RendererTest, InsideItsSphereARendererCountsAsFillingTheView) {
    // With a 120 degree view the share is at most 1 / tan(60) = 0.577 once the
    // distance is held to the radius, however close the camera comes.
    load([&](engine::Scene& scene) {
        // The box's centre is the camera's own position, so the distance is 0 before it is held to
        // the radius. The share of 0.577 lies between the two thresholds: under 0.6, so the full
        // mesh is not used, and over 0.5, so the second lod is not reached.
        auto& box = add_box(scene, "Hut", {0, 2, -10}, {0.9f, 0.1f, 0.1f, 1});
        box.mesh = fine_box_mesh({1, 1, 1}, {0.9f, 0.1f, 0.1f, 1}, fine_n);
        box.lods.push_back({box_mesh({1, 1, 1}, {0.1f, 0.1f, 0.9f, 1}), 0.6f});
        box.lods.push_back({box_mesh({1, 1, 1}, {0.1f, 0.1f, 0.9f, 1}), 0.5f});
    });
    camera_->field_of_view = 120.0f;
    frame();
    EXPECT_EQ(renderer_->stats().triangles, ground_triangles + coarse_triangles);
    EXPECT_EQ(renderer_->stats().lod_meshes, 1);
}

TEST_F(RendererTest, PropsSharingLodMeshesDrawInAFewInstancedCallsEachInItsColour) {
    const auto full = fine_box_mesh({1, 1, 1}, {1, 1, 1, 1}, fine_n);
    const auto coarse = box_mesh({1, 1, 1}, {1, 1, 1, 1});
    std::size_t near = 0, far = 0;
    load([&](engine::Scene& scene) {
        for (int i = 0; i < 60; ++i) {
            // Five across, at x from -6 to 6, in twelve rows 25 apart from z = 0 to 275.
            const Vec3 at{static_cast<float>(i % 5) * 3.0f - 6.0f, 1, static_cast<float>(i / 5) * 25.0f};
            auto& box = add_box(scene, "Prop", at, {1, 1, 1, 1});
            box.mesh = full;
            box.lods.push_back({coarse, 0.1f});
            // Every prop its own tint: colours travel per instance, not per batch.
            box.material.base_color = i == 1 ? Vec4(0.9f, 0.1f, 0.1f, 1) : i == 3 ? Vec4(0.1f, 0.1f, 0.9f, 1)
                                                                               : Vec4(0.5f, 0.5f, 0.4f + 0.005f * i, 1);
            // The limit of 0.1 is met at a distance of 30. The first row, about 10 to 12 away, is
            // near and the second, 35 away, already far: 5 near and 55 far.
            ++(box_share(at, 1, {0, 2, -10}, 60) >= 0.1f ? near : far);
        }
    });
    ASSERT_GT(near, 0u);
    ASSERT_GT(far, 0u);
    frame();
    EXPECT_EQ(renderer_->stats().mesh_draws, 61);
    // mesh_draws counts props and draw_calls what is sent to GL. One call takes all props that
    // share a mesh, although no two tints are the same.
    EXPECT_EQ(renderer_->stats().draw_calls, 3) << "the ground, the full boxes and the coarse ones";
    // With 5 near and 55 far: 2 + 5 * 192 + 55 * 12 = 1622.
    EXPECT_EQ(renderer_->stats().triangles, ground_triangles + near * fine_triangles + far * coarse_triangles);
    EXPECT_EQ(renderer_->stats().lod_meshes, static_cast<int>(far));
    // Props 1 and 3 stand in the first row at x = -3 and x = 3. Each showing its own colour proves
    // the tints are matched to the right instances.
    const Pixel red = at_world({-3, 1, -1});
    EXPECT_GT(red.r, red.b + 60);
    const Pixel blue = at_world({3, 1, -1});
    EXPECT_GT(blue.b, blue.r + 60);
}

// A mesh of more than 65535 vertices needs 32-bit indices; one of more than
// 4096 triangles is cut into chunks that are culled one by one.
TEST_F(RendererTest, BigMeshesDrawWholeAndInChunks) {
    constexpr int cells = 160;  // 51200 triangles, 25921 vertices
    auto grid = std::make_shared<engine::Mesh>();
    grid->name = "test grid";
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i)
            grid->vertices.push_back({{static_cast<float>(i - cells / 2) * 2.0f, 0.05f,
                                       static_cast<float>(j - cells / 2) * 2.0f},
                                      {0, 1, 0},
                                      {0.7f, 0.2f, 0.8f, 1},
                                      {0, 0}});
    for (std::uint32_t j = 0; j < cells; ++j)
        for (std::uint32_t i = 0; i < cells; ++i) {
            // `up` is the vertex one row on in z. The order k, up, k + 1 makes the triangles face
            // upward, as the ground's do.
            const std::uint32_t k = j * (cells + 1) + i, up = k + cells + 1;
            grid->indices.insert(grid->indices.end(), {k, up, k + 1, k + 1, up, up + 1});
        }
    // A red square in front of the camera on vertices past 65535.
    auto wide = std::make_shared<engine::Mesh>();
    wide->name = "test wide";
    // Only the last four vertices are used. Cut to 16 bits, index 69996 would become 4460, a
    // vertex left at its default, and no red square would appear.
    wide->vertices.resize(70000);
    const Vec3 n{0, 0, -1};
    const Vec4 red{0.9f, 0.1f, 0.1f, 1};
    for (std::uint32_t k = 0; k < 4; ++k)
        wide->vertices[69996 + k] = {{k == 0 || k == 3 ? -1.0f : 1.0f, k < 2 ? 0.5f : 2.5f, 0}, n, red, {0, 0}};
    // Wound so that the square faces -z, towards the camera, like its normal.
    wide->indices = {69996, 69998, 69997, 69996, 69999, 69998};
    load([&](engine::Scene& scene) {
        scene.create_object("Grid").add_component<engine::MeshRenderer>().mesh = grid;
        scene.create_object("Wide").add_component<engine::MeshRenderer>().mesh = wide;
    });
    camera_->object().transform().set_position({0, 2, -10});
    frame();
    // The count varies with how the grid is cut into chunks, so the checks give bounds and not a
    // number: some of the grid is drawn, but not all of it.
    const std::size_t looking_ahead = renderer_->stats().triangles;
    EXPECT_LT(looking_ahead, ground_triangles + 51200 + 2) << "the grid's chunks behind the camera are culled";
    EXPECT_GT(looking_ahead, ground_triangles + 2);
    const Pixel square = at_world({0, 1.5f, 0});
    EXPECT_GT(square.r, square.g + 60) << "the square drawn with 32-bit indices";
    const Pixel grid_ahead = at(160, 200);
    EXPECT_GT(grid_ahead.b, grid_ahead.g + 40) << "the purple grid over the ground";

    // From high above, all of the grid (the square is too small to draw from there).
    camera_->object().transform().set_position({0, 600, 0});
    // Slightly off straight down, since a view exactly along the up axis leaves the camera's roll
    // undefined.
    camera_->object().transform().set_forward({0, -1, 0.001f});
    // The camera is 600 up, beyond the 500 that load() sets, so the far plane has to move out.
    // Half the view's height at the ground is then 346, which takes in the grid's 160.
    camera_->far_clip = 2000.0f;
    frame();
    EXPECT_EQ(renderer_->stats().triangles, ground_triangles + 51200);
    EXPECT_GT(renderer_->stats().draw_calls, 4) << "the grid is drawn chunk by chunk";
}

// The gathering is kept between frames: still props cost nothing, and every
// kind of change still shows in the next frame.
TEST_F(RendererTest, KeptGatheringWorksOutOnlyWhatChangedAndMissesNoChange) {
    const Vec4 red{0.9f, 0.1f, 0.1f, 1}, blue{0.1f, 0.1f, 0.9f, 1};
    auto is_red = [](Pixel p) { return p.r > p.g + 60 && p.r > p.b + 60; };
    auto is_blue = [](Pixel p) { return p.b > p.r + 60 && p.b > p.g + 40; };
    // One change made between two frames: where to look afterwards, what the pixel there has to
    // be, and how many renderers should have been worked out again.
    struct Case {
        const char* change;
        std::function<void(engine::World&)> make;
        Vec3 look_at;
        std::function<bool(Pixel)> expect;
        int refreshed;
    };
    const Case cases[] = {
        {"still", [](engine::World&) {}, {0, 1, -1}, is_red, 0},
        {"its parent moved",
         [](engine::World& w) { w.find("Stand")->transform().set_position({4, 0, 0}); }, {4, 1, -1}, is_red, 1},
        {"recoloured", [&](engine::World& w) { w.find("Red")->get_component<engine::MeshRenderer>()->material.base_color = blue; },
         {0, 1, -1}, is_blue, 1},
        {"given a smaller mesh",
         [](engine::World& w) {
             // The new box spans 0.7 to 1.3 in height and 0.3 to each side. The point looked at,
             // (0.7, 1.7), lay on the old face and is outside the new one.
             w.find("Red")->get_component<engine::MeshRenderer>()->mesh = box_mesh({0.3f, 0.3f, 0.3f}, {1, 1, 1, 1});
         },
         {0.7f, 1.7f, -1}, [&](Pixel p) { return !is_red(p); }, 1},
        {"moved under another parent (no hook runs)",
         [](engine::World& w) { w.find("Red")->transform().set_parent(&w.find("Other")->transform(), false); },
         {-4, 1, -1}, is_red, 2},
        {"put on a layer the camera does not draw", [](engine::World& w) { w.find("Red")->set_layer(8); },
         {0, 1, -1}, [&](Pixel p) { return !is_red(p); }, 1},
        {"a mesh given to a renderer that had none",
         [&](engine::World& w) { w.find("Late")->get_component<engine::MeshRenderer>()->mesh = box_mesh({1, 1, 1}, red); },
         {0, 1, 6}, is_red, 1},
    };
    // The scene is loaded afresh for each case, so no change carries over into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        load([&](engine::Scene& scene) {
            engine::Object& stand = scene.create_object("Stand");
            add_box(scene, "Red", {0, 1, 0}, {1, 1, 1, 1}).material.base_color = red;
            world_->scene().find("Red")->transform().set_parent(&stand.transform());
            // Red keeps its local position (0, 1, 0) when it is moved under this object, so it
            // appears at (-4, 1, 0); the case looks for it there.
            scene.create_object("Other").transform().set_position({-4, 0, 0});
            engine::Object& late = scene.create_object("Late");
            late.transform().set_position({0, 1, 6});
            // Left without a mesh on purpose: the last case gives it one after the scene has been
            // gathered, and it has to be noticed.
            late.add_component<engine::MeshRenderer>();
        });
        camera_->culling_mask = ~(1 << 8);
        // The first frame after a load walks the scene; the second, with nothing changed, must not
        // walk it or refresh a renderer. That quiet frame is the baseline, so what the third frame
        // reports comes from the change alone.
        frame();
        EXPECT_TRUE(renderer_->stats().scene_walked);
        frame();
        EXPECT_FALSE(renderer_->stats().scene_walked);
        EXPECT_EQ(renderer_->stats().renderers_refreshed, 0);
        c.make(*world_);
        frame();
        const bool walked = renderer_->stats().scene_walked;
        EXPECT_EQ(walked, std::string(c.change).starts_with("moved under")) << "only a new parent is walked for";
        // The number of refreshed renderers is compared only for frames that did not walk the
        // scene.
        if (!walked) {
            EXPECT_EQ(renderer_->stats().renderers_refreshed, c.refreshed);
        }
        EXPECT_TRUE(c.expect(at_world(c.look_at)));
    }
}

// A phone drops the GL context with the game in the background: everything is
// made again in the next one, the meshes that let go of their arrays from
// their seeds, and the frame is the same as before, to the pixel. Whether the
// renderer hears of it while the old context is still there (and deletes its
// objects) or only after it is gone (and forgets them).
TEST_F(RendererTest, AfterALostContextEverythingIsMadeAgainAndTheFrameIsTheSame) {
    for (const bool still_current : {true, false}) {
        SCOPED_TRACE(still_current ? "told while the context is there" : "told once it is gone");
        engine::LogCapture log;
        auto drawn_only = std::make_shared<engine::Mesh>(*box_mesh({1, 1, 1}, {0.9f, 0.1f, 0.1f, 1}));
        drawn_only->readable = false;
        // The seed: with the arrays emptied after the upload, this function is the only way to get
        // the vertices back for a new context. The ground needs none, as it is readable and keeps
        // its arrays.
        drawn_only->remake = [] { return *box_mesh({1, 1, 1}, {0.9f, 0.1f, 0.1f, 1}); };
        load([&](engine::Scene& scene) {
            add_box(scene, "Red", {0, 1, 0}, {}).mesh = drawn_only;
            engine::Object& canvas = scene.create_object("Canvas");
            canvas.add_component<engine::Canvas>().reference_size = {320, 240};
            auto& text = top_left<engine::Text>(canvas, "Caption", {10, -10}, {150, 40});
            text.text = "HELLO";
            text.font_size = 30;
            auto& cross = top_left<engine::Image>(canvas, "Crosshair", {200, -10}, {64, 64});
            cross.sprite = "crosshair";
        });
        frame();
        frame();
        ASSERT_TRUE(drawn_only->vertices.empty()) << "on the GPU only";
        // Reads the whole frame, alpha included. Rows stay in GL's order from the bottom, which
        // does not matter when two such reads are compared.
        const auto pixels = [&] {
            std::vector<std::uint8_t> out(320 * 240 * 4);
            glReadPixels(0, 0, 320, 240, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
            return out;
        };
        const std::vector<std::uint8_t> before = pixels();
        const std::size_t uploads = renderer_->stats().mesh_uploads;

        if (still_current) {
            // The argument says whether the old context is still current. With true the renderer
            // can delete its objects there; with false it must only forget them, as the calls
            // would have no context to go to.
            renderer_->release_gpu(true);
        } else {
            // The order matters: the context goes first, then the renderer is told, and the new
            // context is made only after that, so that old names are not used in it.
            GlContext::get().lose();
            renderer_->release_gpu(false);
            GlContext::get().make();
        }
        EXPECT_FALSE(renderer_->ready());
        frame();  // nothing to draw with: the frame goes by
        // Has to come after a context is current again; until it is called, ready() stays false
        // and frames draw nothing.
        renderer_->restore_gpu();
        ASSERT_TRUE(renderer_->ready());
        frame();
        // Compared inside EXPECT_TRUE, so a mismatch does not print 307200 bytes.
        EXPECT_TRUE(pixels() == before) << "the same frame";
        // The upload count runs on across the loss, so the difference gives the meshes made again.
        EXPECT_EQ(renderer_->stats().mesh_uploads, uploads + 2) << "the ground and the box, uploaded again";
        EXPECT_TRUE(drawn_only->vertices.empty()) << "and let go of again";
        EXPECT_FALSE(log.contains(engine::LogLevel::error, "GL error"));
    }
}

TEST_F(RendererTest, SteadyFramesAllocateNothing) {
    const auto full = fine_box_mesh({1, 1, 1}, {1, 1, 1, 1}, fine_n);
    const auto coarse = box_mesh({1, 1, 1}, {1, 1, 1, 1});
    load([&](engine::Scene& scene) {
        // Reaches many paths at once: rows out to z = 228 bring all three levels, since the coarse
        // box starts about 30 away and the empty lod about 150, and every seventh box is
        // double-sided.
        for (int i = 0; i < 200; ++i) {
            auto& box = add_box(scene, "Prop", {static_cast<float>(i % 10) * 4.0f - 18.0f, 1,
                                                static_cast<float>(i / 10) * 12.0f}, {1, 1, 1, 1});
            box.mesh = full;
            box.lods.push_back({coarse, 0.1f});
            box.lods.push_back({nullptr, 0.02f});
            box.material.double_sided = i % 7 == 0;
        }
        // An alpha of one half takes this box through blended drawing.
        add_box(scene, "Glass", {2, 1, 0}, {1, 1, 1, 1}).material.base_color = {0.5f, 0.8f, 1.0f, 0.5f};
        engine::Object& sun = scene.create_object("Sun");
        sun.transform().set_forward({0.3f, -1, 0.5f});
        sun.add_component<engine::Light>();
        engine::Object& over = scene.create_object("OverlayCamera");
        auto& c = over.add_component<engine::Camera>();
        c.depth = 1.0f;
        c.clear_depth_only = true;
    });
    // Caches, lists and uploads fill during these frames; only after them should the renderer be
    // able to work without new memory.
    for (int i = 0; i < 3; ++i) frame();
    const long before = allocations.load();
    // Calls the renderer directly and not through frame(), so allocations by the world's other
    // systems are not counted against it.
    for (int i = 0; i < 5; ++i) renderer_->render(*world_);
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(renderer_->stats().cameras, 2);
    EXPECT_GT(renderer_->stats().lod_meshes, 0);
    EXPECT_GT(renderer_->stats().lod_hidden, 0);
}

TEST_F(RendererTest, MotionBlurLeavesATrailOnlyWhileEnabled) {
    for (const bool blur : {false, true}) {
        SCOPED_TRACE(blur ? "blur on" : "blur off");
        load([&](engine::Scene& scene) { add_box(scene, "Red", {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1}); });
        auto& effect = camera_->object().add_component<engine::MotionBlur>();
        effect.blur_amount = 0.7f;
        effect.set_enabled(blur);
        // Gives the blur a picture to remember, with the box still in its old place.
        frame();
        const Vec3 old_face{0, 1, -1};
        world_->find("Red")->transform().set_position({6, 1, 0});
        frame();
        const Pixel trail = at_world(old_face);
        EXPECT_EQ(renderer_->stats().motion_blur, blur);
        if (blur) {
            // Only the kept picture can put red here. With the blur off, the same pixel shows the
            // ground behind the box's former place.
            EXPECT_GT(trail.r, trail.g + 40) << "the box's old place still shows red";
        } else {
            EXPECT_LT(trail.r, trail.g + 10);
        }
    }
}

namespace {
// A cloud of still particles filling a sphere of `radius` round `at`, that lives for ever.
engine::ParticleEmitter& add_cloud(engine::Scene& scene, const char* name, Vec3 at, Vec4 color,
                                   engine::ParticleBlend blend, int layer = 0) {
    engine::Object& o = scene.create_object(name);
    o.transform().set_position(at);
    o.set_layer(layer);
    auto& e = o.add_component<engine::ParticleEmitter>();
    // Two hundred particles as large as the sphere's radius overlap heavily, so the middle of the
    // cloud is solid enough to read one pixel from.
    e.burst = 200;
    e.radius = 0.6f;
    e.speed = 0.0f;
    // A thousand seconds against frames of a sixtieth. With equal start and end sizes and colours
    // as well, age does not alter the look.
    e.lifetime = 1000.0f;
    e.start_size = e.end_size = 0.6f;
    e.start_color = e.end_color = color;
    e.blend = blend;
    return e;
}
}  // namespace

TEST_F(RendererTest, ParticlesOfBothBlendsDrawInOneCallLightingOrCoveringAndHiddenBehindWhatIsNearer) {
    // The world has no particle system unless a test adds one; the fixture brings only the
    // interface and the renderer.
    world_->add_system(std::make_unique<engine::ParticleSystem>());
    load([&](engine::Scene& scene) {
        add_cloud(scene, "Sparks", {-2.5f, 2, 0}, {1.0f, 0.4f, 0.1f, 1.0f}, engine::ParticleBlend::additive);
        add_cloud(scene, "Soot", {2.5f, 2, 0}, {0.02f, 0.02f, 0.02f, 1.0f}, engine::ParticleBlend::alpha);
        add_cloud(scene, "OnlyOnLayer8", {0, 4, 0}, {1, 1, 1, 1}, engine::ParticleBlend::additive, 8);
        // A wall in front of a third cloud.
        add_box(scene, "Wall", {0, 2, -3}, {0.2f, 0.2f, 0.9f, 1});
        add_cloud(scene, "Hidden", {0, 2, 0}, {1, 1, 1, 1}, engine::ParticleBlend::additive);
    });
    camera_->culling_mask = ~(1 << 8);
    frame();
    const Pixel before = at_world({-2.5f, 2, 0});
    frame();
    // Three clouds of 200. The one behind the wall is among them: it is submitted like the others,
    // and the depth test hides it.
    EXPECT_EQ(renderer_->stats().particles, 600) << "the layer-8 cloud is not drawn by this camera";
    EXPECT_EQ(renderer_->stats().particle_calls, 1);
    const Pixel sparks = at_world({-2.5f, 2, 0});
    // At the height of the eye the line of sight runs level and does not meet the ground, so this
    // is sky. It lies well clear of the sparks, which reach about 0.9 from their centre.
    const Pixel sky_beside = at_world({-4.5f, 2, 0});
    EXPECT_GT(sparks.r, sky_beside.r + 60) << "additive light over the sky";
    const Pixel soot = at_world({2.5f, 2, 0});
    EXPECT_LT(soot.brightness(), 40) << "alpha-blended soot covers the sky";
    const Pixel wall = at_world({0, 2, -4});
    EXPECT_GT(wall.b, wall.r + 60) << "the wall stays in front of the cloud behind it";
    EXPECT_EQ(sparks.r, before.r) << "still particles draw the same every frame";

    // In thick fog glowing particles fade out and dusty ones take the fog's colour.
    renderer_->settings().fog_density = 0.5f;
    frame();
    // Compared with the sky as it was before the fog, so the sparks have to vanish and the sky
    // behind them must not change.
    EXPECT_NEAR(at_world({-2.5f, 2, 0}).r, sky_beside.r, 12);
    EXPECT_GT(at_world({2.5f, 2, 0}).brightness(), 120);
}

TEST_F(RendererTest, StreaksStretchBackAlongTheVelocity) {
    world_->add_system(std::make_unique<engine::ParticleSystem>());
    engine::ParticleEmitter* spark = nullptr;
    load([&](engine::Scene& scene) {
        spark = &add_cloud(scene, "Spark", {0, 2, 0}, {1, 1, 1, 1}, engine::ParticleBlend::additive);
        // A single particle born exactly at the emitter, so the streak's place can be worked out.
        spark->burst = 1;
        spark->radius = 0.0f;
        spark->start_size = spark->end_size = 0.2f;
    });
    // These are set after the load but before the first frame, in time for the burst to be sent
    // out with them.
    spark->speed = 10.0f;
    spark->cone_angle = 0.0f;
    spark->transform().set_forward({1, 0, 0});
    spark->stretch = 0.3f;
    // With time stopped the particle stays where it was born while it keeps its velocity, so the
    // length of the streak follows from the speed alone.
    world_->clock().set_time_scale(0.0f);
    frame();
    // Flying +x at 10 m/s, drawn three metres long behind itself.
    EXPECT_GT(at_world({-1.5f, 2, 0}).brightness(), 60);
    EXPECT_LT(at_world({0, 3.0f, 0}).brightness(), at_world({-1.5f, 2, 0}).brightness() - 40) << "and thin";
}

TEST_F(RendererTest, RadialBlurStreaksTowardTheCentreOnlyWhileEnabled) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "radial blur on" : "radial blur off");
        load([&](engine::Scene& scene) { add_box(scene, "Red", {4, 2, 0}, {0.9f, 0.1f, 0.1f, 1}); });
        auto& effect = camera_->object().add_component<engine::RadialBlur>();
        effect.strength = 1.0f;
        effect.set_enabled(on);
        frame();
        EXPECT_EQ(renderer_->stats().radial_blur, on);
        EXPECT_FALSE(renderer_->stats().motion_blur);
        // Just outside the box's outer edge (away from the centre), the box smears out.
        const Vec3 edge = camera_->world_to_screen_point({5, 2, -1});
        // The outer edge falls near column 275, and six pixels further out is plain sky without
        // the effect. Red there can only have been drawn outward from the box.
        const Pixel outside = at(static_cast<int>(edge.x) + 6, static_cast<int>(edge.y));
        if (on) {
            EXPECT_GT(outside.r, outside.b + 20) << "red streaks outward from the box";
        } else {
            EXPECT_LT(outside.r, outside.b);
        }
        // The middle of the screen stays sharp.
        const Pixel middle = at(160, 120);
        EXPECT_GT(middle.b, middle.r);
    }
}

// A GPU whose textures are smaller than the screen (ES 3.0 promises 2048
// pixels): while an effect runs the view is drawn smaller and stretched, in
// the same place, the scope's lens cut to the same part of it.
TEST_F(RendererTest, ScreenEffectsOnAScreenLargerThanTheGpusTexturesDrawTheViewSmaller) {
    engine::LogCapture log;
    load([&](engine::Scene& scene) {
        add_box(scene, "Red", {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1});
        add_scope(scene);
    });
    // At strength 0 the effect still counts as running, so the view goes through its texture but
    // is not smeared. Positions can then be checked exactly.
    camera_->object().add_component<engine::RadialBlur>().strength = 0.0f;
    // Stands in for a GPU's limit: 320 pixels of width have to be drawn in at most 128.
    renderer_->settings().max_target_size = 128;
    frame();
    EXPECT_TRUE(renderer_->stats().radial_blur);
    // Read in full-screen pixels although the view was drawn smaller, so a picture stretched to
    // the wrong place or size would miss the box.
    const Pixel red = at_world({0.5f, 1.4f, -1});
    EXPECT_GT(red.r, red.g + 60) << "the box where it belongs (beside the cross hairs)";
    EXPECT_GT(at_world({0.5f, 3.0f, -1}).b, 120) << "sky over it, in the lens";
    // The lens is centred at (160, 120) with a radius of at most 120. This point is about 91 from
    // the centre and inside; (5, 120) is 155 away and outside.
    EXPECT_GT(at(70, 110).brightness(), 60) << "the view reaches the lens's left side";
    EXPECT_LT(at(5, 120).brightness(), 10) << "left of the lens";
    EXPECT_FALSE(log.contains(engine::LogLevel::error, "GL error"));
}

TEST_F(RendererTest, SteadyFramesWithParticlesAndScreenEffectsAllocateNothing) {
    world_->add_system(std::make_unique<engine::ParticleSystem>());
    load([&](engine::Scene& scene) {
        // Goes on emitting, about two particles a frame at 120 a second, so the three frames
        // before the count leave more than the 400 of the two bursts.
        add_cloud(scene, "Dust", {0, 2, 0}, {0.6f, 0.5f, 0.4f, 0.5f}, engine::ParticleBlend::alpha).rate = 120.0f;
        add_cloud(scene, "Sparks", {1, 2, 0}, {1, 0.6f, 0.2f, 1}, engine::ParticleBlend::additive);
    });
    camera_->object().add_component<engine::RadialBlur>();
    camera_->object().add_component<engine::MotionBlur>();
    for (int i = 0; i < 3; ++i) frame();
    const long before = allocations.load();
    // The world does not advance here, so the particles are the same in all five renders and only
    // the drawing is measured.
    for (int i = 0; i < 5; ++i) renderer_->render(*world_);
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_GT(renderer_->stats().particles, 400);
    EXPECT_TRUE(renderer_->stats().radial_blur);
    EXPECT_TRUE(renderer_->stats().motion_blur);
}

TEST_F(RendererTest, InterfaceDrawsPanelsFilledImagesTextAndLabels) {
    load([&](engine::Scene& scene) {
        engine::Object& canvas = scene.create_object("Canvas");
        canvas.add_component<engine::Canvas>().reference_size = {320, 240};
        auto& panel = top_left<engine::Image>(canvas, "Panel", {0, 0}, {320, 100});
        panel.color = {0, 0, 0, 1};
        auto& bar = top_left<engine::Image>(canvas, "Bar", {10, -10}, {200, 20});
        bar.color = {1, 0, 1, 1};
        bar.fill_method = engine::Image::FillMethod::horizontal;
        // Half of a bar 200 wide starting at 10 fills columns 10 to 110: column 50 is inside,
        // column 170 is not but still lies on the bar.
        bar.set_fill_amount(0.5f);
        auto& text = top_left<engine::Text>(canvas, "Caption", {10, -50}, {150, 40});
        text.text = "HELLO";
        text.font_size = 30;
        scene.create_object("Labeller").add_component<LabelWriter>().text = "LABEL";
    });
    // In screen pixels from the top left, as the read of columns 170 to 310 and rows 50 to 90
    // below shows; the canvas widgets above count y upward instead.
    world_->find("Labeller")->get_component<LabelWriter>()->rect = {170, 50, 140, 40};
    frame();
    frame();  // labels of a GUI pass are drawn by the frame that made them; two frames rule out stale lists

    const Pixel filled = at(50, 20);
    EXPECT_GT(filled.r, 200);
    EXPECT_GT(filled.b, 200);
    EXPECT_LT(filled.g, 60);
    const Pixel unfilled = at(170, 20);
    EXPECT_LT(unfilled.brightness(), 20) << "past the fill amount the black panel shows";
    EXPECT_GT(brightest(10, 50, 160, 90), 200) << "the caption's white letters";
    // The strip between the caption's end at row 90 and the panel's at row 100. Letters running
    // out of their box would show up here.
    EXPECT_LT(brightest(10, 92, 160, 98), 20) << "below the caption the panel is plain";
    EXPECT_GT(brightest(170, 50, 310, 90), 200) << "the immediate label";
}

TEST_F(RendererTest, ScopeImageIsADarkRingAroundAClearLens) {
    load([&](engine::Scene& scene) {
        add_scope(scene);
    });
    frame();
    // The lens has its centre at (160, 120), so this is 155 away; (160, 2) is 118 away, on the
    // rim, and (140, 60) is 63 away, inside and to the left of the upright cross hair.
    EXPECT_LT(at(5, 120).brightness(), 10) << "left of the lens";
    EXPECT_LT(at(160, 2).brightness(), 10) << "the lens's rim";
    EXPECT_GT(at(140, 60).brightness(), 80) << "sky through the lens";
}

TEST_F(RendererTest, ThroughTheScopeOnlyWhatTheLensCanShowIsDrawn) {
    engine::Image* scope = nullptr;
    load([&](engine::Scene& scene) {
        add_box(scene, "InTheLens", {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1});
        // Right of the lens but on the screen.
        add_box(scene, "BesideTheLens", {6.5f, 1, 0}, {0.1f, 0.1f, 0.9f, 1}).object().transform().set_local_scale(
            Vec3(0.3f));
        scope = &add_scope(scene);
    });
    // Checks the premise: the box's centre falls near column 295, past the 280 where a lens as
    // high as the screen ends, and still on the 320 wide screen.
    ASSERT_GT(camera_->world_to_screen_point({6.5f, 1, 0}).x, GlContext::get().height() * 0.5f + GlContext::get().width() * 0.5f);
    frame();
    // The small box is in the camera's view and left out only because of the scope.
    EXPECT_EQ(renderer_->stats().mesh_draws, 2) << "the ground and the box in the lens";
    EXPECT_GT(at_world({0.5f, 1.4f, -1}).r, 120) << "drawn through the lens (beside the cross hairs)";
    // Turning the scope off has to bring the box back in the next frame, so what the lens lets
    // through cannot be kept from earlier ones.
    scope->object().set_active(false);
    frame();
    EXPECT_EQ(renderer_->stats().mesh_draws, 3);
    EXPECT_GT(at_world({6.5f, 1, -0.3f}).b, 100) << "without the scope the whole view is drawn";
}

TEST_F(RendererTest, ScreenshotHoldsTheFrameAsDrawn) {
    load([&](engine::Scene& scene) { add_box(scene, "Red", {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1}); });
    frame();
    const auto path = std::filesystem::temp_directory_path() / "renderer_test_shot.png";
    ASSERT_TRUE(renderer_->save_screenshot(path.string()));
    int w = 0, h = 0, n = 0;
    // stbi_image_free goes along as the deleter, so the picture is freed even when an assertion
    // leaves the test early. The 3 asks for RGB whatever the file holds.
    std::unique_ptr<stbi_uc, void (*)(void*)> image(stbi_load(path.string().c_str(), &w, &h, &n, 3), stbi_image_free);
    ASSERT_TRUE(image);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    // Sky, ground and box. Rows 5 and 235 nearly mirror each other, so a picture saved upside down
    // would show sky where ground belongs.
    for (const auto& [x, y] : {std::pair{160, 5}, std::pair{160, 235}, std::pair{160, 150}}) {
        const Pixel drawn = at(x, y);
        // Rows are packed from the top, three bytes a pixel: (160, 5) starts at byte (5 * 320 +
        // 160) * 3 = 5280. PNG loses nothing, so the values have to match exactly.
        const stbi_uc* saved = image.get() + (y * w + x) * 3;
        EXPECT_EQ(saved[0], drawn.r);
        EXPECT_EQ(saved[1], drawn.g);
        EXPECT_EQ(saved[2], drawn.b);
    }
    std::filesystem::remove(path);
}

TEST_F(RendererTest, HouseAdsShowAsOverlaysOverEverything) {
    load([](engine::Scene&) {});
    const engine::Rect banner =
        render::banner_rect(engine::ad_size::banner, engine::AdPosition::bottom_center, {320, 240});
    // Five pixels inside the banner's corner, taken from the same function that places it, so the
    // test follows if the layout changes.
    const int x = static_cast<int>(banner.x + 5), y = static_cast<int>(banner.y + 5);
    frame();
    const Pixel before = at(x, y);

    // Installed globally and not in the world, so it would outlast this test; reset_services at
    // the end takes it away again.
    auto& ads = engine::install_service<engine::HouseAds>();
    engine::AdUnits units;
    units.standard_banner = "house-banner";
    units.interstitial = "house-interstitial";
    ads.initialise(units, true, [] {});
    // The ads have a clock of their own that the world's frames do not move here, so the test
    // advances it by hand after initialising and after showing.
    ads.advance(0.1f);
    ads.show_banner(engine::BannerSlot::standard, engine::ad_size::banner, engine::AdPosition::bottom_center);
    ads.advance(0.1f);
    ASSERT_EQ(ads.visible_overlays().size(), 1u);
    frame();
    const Pixel card = at(x, y);
    EXPECT_GT(std::abs(card.r - before.r) + std::abs(card.g - before.g) + std::abs(card.b - before.b), 30)
        << "the banner covers the ground";

    ads.show_interstitial();
    // The interstitial comes on top of the banner and does not replace it, hence two overlays.
    ASSERT_EQ(ads.visible_overlays().size(), 2u);
    frame();
    EXPECT_LT(at(5, 5).brightness(), 60) << "a full-screen ad darkens the game";
    engine::reset_services();
}

// Banners keep to the safe area and to a size that leaves the interface room
// on squarer screens.
TEST(AdOverlays, BannersSitInsideTheSafeAreaAtAPhonesDensity) {
    using engine::AdPosition;
    // The insets go left, top, right, bottom: with {120, 0, 60, 30} a banner at the bottom left
    // starts at x = 120 and ends 30 above the bottom edge.
    struct Case {
        engine::Vec2 screen;
        AdPosition position;
        engine::World::SafeAreaInsets safe;
        engine::Rect expected;
    };
    // A banner is 320 x 50 dp, and a dp is the smaller of width / 640 and height / 360 in pixels.
    // For 2400 x 1080 that is 3, so 960 x 150. Centred between insets of 120 and 60, it starts at
    // 120 + (2220 - 960) / 2 = 750.
    const Case cases[] = {
        {{1280, 720}, AdPosition::top_center, {}, {320, 0, 640, 100}},
        {{2400, 1080}, AdPosition::bottom_left, {120, 0, 60, 30}, {120, 900, 960, 150}},
        {{2400, 1080}, AdPosition::top_right, {120, 0, 60, 30}, {1380, 0, 960, 150}},
        {{2400, 1080}, AdPosition::top_center, {120, 0, 60, 30}, {750, 0, 960, 150}},
        // 4:3: 3.2 pixels a dp (its width's 640), not 4.27 (its height's 360).
        {{2048, 1536}, AdPosition::top_center, {0, 40, 0, 40}, {512, 40, 1024, 160}},
        {{2048, 1536}, AdPosition::center, {0, 40, 0, 40}, {512, 688, 1024, 160}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render::banner_rect(engine::ad_size::banner, c.position, c.screen, c.safe), c.expected)
            << c.screen.x << "x" << c.screen.y << " position " << static_cast<int>(c.position);
}

// Without a font file the text still shows, in stb's block letters.
TEST_F(RendererTest, TextFallsBackToBlockLettersWithoutAFont) {
    engine::LogCapture log;
    // A missing file is not an error for the font: it logs a warning, has no outlines, and can
    // still be given to a TextRenderer.
    render::Font no_font(std::vector<std::string>{"/no/such/font.ttf"});
    ASSERT_FALSE(no_font.has_outlines());
    EXPECT_TRUE(log.contains(engine::LogLevel::warning, "No DejaVu Sans font found"));
    render::TextRenderer text(no_font);
    render::UiBatch batch(render::GlFlavour::es3);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Only gathers the letters in the batch; nothing reaches the screen before flush, which needs
    // the screen's size to place them.
    text.draw(batch, "FIRE", {20, 20, 200, 60}, 30.0f, engine::TextAlign::middle_center, {1, 1, 1, 1});
    batch.flush({320, 240});
    EXPECT_GT(brightest(20, 20, 220, 80), 200);
    // Rows below the text's box, which ends at row 80, have to keep the cleared black.
    EXPECT_LT(brightest(20, 100, 220, 140), 10);
}

TEST_F(RendererTest, TextWrapsAtTheWidthAndBreaksAtNewlines) {
    render::Font font;
    if (!font.has_outlines()) GTEST_SKIP() << "DejaVu Sans is not installed";
    render::TextRenderer text(font);
    // A width of 0 means no wrapping, so this is the height of a single line, the unit for the
    // heights below.
    const float line = text.measure("A", 20.0f, 0.0f).y;
    const engine::Vec2 one = text.measure("Shoot The Velociraptor", 20.0f, 0.0f);
    EXPECT_FLOAT_EQ(one.y, line);
    // At six tenths of its full width the text no longer fits on one line and breaks between words
    // into two, neither of them wider than the limit.
    const engine::Vec2 wrapped = text.measure("Shoot The Velociraptor", 20.0f, one.x * 0.6f);
    EXPECT_FLOAT_EQ(wrapped.y, 2.0f * line);
    EXPECT_LE(wrapped.x, one.x * 0.6f);
    EXPECT_FLOAT_EQ(text.measure("Shoot a Ankylosaurus\n And Aim For The Head", 20.0f, 0.0f).y, 2.0f * line);
    // Measures grow in proportion to the font size, so twice the size gives twice the width.
    EXPECT_NEAR(text.measure("AB", 40.0f, 0.0f).x, 2.0f * text.measure("AB", 20.0f, 0.0f).x, 0.01f);
    // One, two and three byte sequences decode to one character each. The byte 0xFF cannot occur
    // in UTF-8, and becomes the replacement character instead of ending the string.
    EXPECT_EQ(render::decode_utf8("a\xc3\xa9\xe2\x82\xac\xff"), std::u32string(U"a\u00e9\u20ac\uFFFD"));
}

// Writing the picture, apart from any GL: every failure is reported, and a
// failed write leaves no picture that looks complete.
TEST(Screenshot, AFailedWriteIsReportedAndLeavesNoPicture) {
    const std::vector<std::uint8_t> rgb(64 * 48 * 3, 0x80);
    // The process id in the name keeps two runs at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("shot_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    struct Case {
        std::string path;
        const char* reason;  // nullptr: written
    };
    // The failures come at different moments. /dev/full opens normally and refuses the data, so
    // the error shows only when writing or flushing; a file in a missing folder cannot be opened
    // at all.
    const Case cases[] = {
        {(folder / "shot.png").string(), nullptr},
        {"/dev/full", "No space left on device"},
        {(folder / "missing" / "shot.png").string(), "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::LogCapture log;
        EXPECT_EQ(render::write_png(c.path, 64, 48, rgb), c.reason == nullptr);
        if (c.reason) {
            // The message has to carry both the path and the system's own reason, so the expected
            // text is built from the case.
            const std::string expected = "Cannot write the screenshot '" + c.path + "': " + c.reason;
            EXPECT_TRUE(log.contains(engine::LogLevel::error, expected))
                << (log.lines().empty() ? "" : log.lines().front().text);
            continue;
        }
        int w = 0, h = 0, n = 0;
        // Read back with a decoder, so the file has to be a complete picture and not merely exist.
        std::unique_ptr<stbi_uc, void (*)(void*)> image(stbi_load(c.path.c_str(), &w, &h, &n, 3), stbi_image_free);
        ASSERT_TRUE(image);
        EXPECT_EQ(w, 64);
        EXPECT_EQ(h, 48);
        EXPECT_EQ(image.get()[0], 0x80);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
