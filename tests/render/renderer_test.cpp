// The renderer drawing small scenes into a real GL ES context (run under a
// virtual display): cameras and their layers, lighting, the interface, motion
// blur, the mesh cache and screenshots, checked on the pixels it produced.

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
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
#include "render/renderer.h"
#include "render/text_renderer.h"

namespace {

using engine::Vec3;
using engine::Vec4;

struct Pixel {
    int r, g, b;
    int brightness() const { return (r + g + b) / 3; }
};

// One hidden-from-nobody window and GL ES 3 context for the whole suite.
class GlContext {
public:
    static GlContext& get() {
        static GlContext context;
        return context;
    }
    bool ok() const { return context_ != nullptr; }
    int width() const { return 320; }
    int height() const { return 240; }

private:
    GlContext() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("renderer test", 0, 0, width(), height(), SDL_WINDOW_OPENGL);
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
            const Vec3 n = axes[a] * side;
            const Vec3 u = axes[(a + 1) % 3];
            const Vec3 v = axes[(a + 2) % 3];
            Vec3 corners[4] = {n - u - v, n + u - v, n + u + v, n - u + v};
            if (glm::dot(glm::cross(corners[1] - corners[0], corners[2] - corners[0]), n) < 0.0f)
                std::swap(corners[1], corners[3]);
            const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
            for (const Vec3& c : corners) mesh->vertices.push_back({c * half, n, color, {0, 0}});
            mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    mesh->update_bounds();
    return mesh;
}

// A flat square of half size `half` at y = 0, facing up.
engine::MeshRef ground_mesh(float half, Vec4 color) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "test ground";
    const Vec3 n{0, 1, 0};
    mesh->vertices = {{{-half, 0, -half}, n, color, {0, 0}},
                      {{-half, 0, half}, n, color, {0, 1}},
                      {{half, 0, half}, n, color, {1, 1}},
                      {{half, 0, -half}, n, color, {1, 0}}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    mesh->update_bounds();
    return mesh;
}

class LabelWriter : public engine::Component {
    ENGINE_COMPONENT(LabelWriter)
public:
    engine::Rect rect;
    std::string text;

private:
    void on_gui() override {
        if (auto* gui = engine::immediate_gui(world()))
            gui->label(rect, text, {28.0f, engine::TextAlign::middle_center, {}});
    }
};

// A widget placed from the canvas's top left, y up as canvas units are.
template <class W>
W& top_left(engine::Object& canvas, const char* name, engine::Vec2 position, engine::Vec2 size) {
    auto& w = canvas.scene().create_object(name, &canvas).add_component<W>();
    w.anchor_min = w.anchor_max = {0, 1};
    w.pivot = {0, 1};
    w.anchored_position = position;
    w.size = size;
    return w;
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GlContext::get().ok()) GTEST_SKIP() << "no GL ES 3 context (is a display there?)";
        world_ = std::make_unique<engine::World>();
        world_->add_system(std::make_unique<engine::UiSystem>());
        renderer_ = &world_->add_system(std::make_unique<render::Renderer>());
        ASSERT_TRUE(renderer_->ready());
        world_->set_screen_size(
            {static_cast<float>(GlContext::get().width()), static_cast<float>(GlContext::get().height())});
    }

    // A camera at (0, 2, -10) looking along +z, and a green ground.
    void load(const std::function<void(engine::Scene&)>& extra) {
        world_->load_scene_now("render test", [&](engine::Scene& scene) {
            engine::Object& eye = scene.create_object("Camera");
            eye.transform().set_position({0, 2, -10});
            camera_ = &eye.add_component<engine::Camera>();
            camera_->far_clip = 500.0f;
            scene.create_object("Ground").add_component<engine::MeshRenderer>().mesh =
                ground_mesh(100, {0.3f, 0.7f, 0.2f, 1});
            extra(scene);
        });
    }

    engine::MeshRenderer& add_box(engine::Scene& scene, const char* name, Vec3 at, Vec4 color, int layer = 0) {
        engine::Object& o = scene.create_object(name);
        o.transform().set_position(at);
        o.set_layer(layer);
        auto& r = o.add_component<engine::MeshRenderer>();
        r.mesh = box_mesh({1, 1, 1}, color);
        return r;
    }

    void frame() { world_->tick(1.0f / 60.0f); }

    // Screen pixel, origin top left.
    Pixel at(int x, int y) const {
        std::uint8_t p[4] = {};
        glReadPixels(x, GlContext::get().height() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }
    Pixel at_world(Vec3 point) const {
        const Vec3 s = camera_->world_to_screen_point(point);
        return at(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    // The brightest pixel of a screen rectangle.
    int brightest(int x0, int y0, int x1, int y1) const {
        int best = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) best = std::max(best, at(x, y).brightness());
        return best;
    }

    std::unique_ptr<engine::World> world_;
    render::Renderer* renderer_ = nullptr;
    engine::Camera* camera_ = nullptr;
};

TEST_F(RendererTest, DrawsSkyLitGroundAndOnlyTheLayersTheCameraShows) {
    load([&](engine::Scene& scene) {
        add_box(scene, "Red", {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1});
        add_box(scene, "HiddenBlue", {3, 1, 0}, {0.1f, 0.1f, 0.9f, 1}, 8);
    });
    camera_->culling_mask = ~(1 << 8);
    frame();

    const Pixel sky = at(160, 5);
    EXPECT_GT(sky.b, sky.r + 30) << "sky at the top";
    const Pixel ground = at(160, 235);
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(ground.g, ground.b);
    const Pixel red = at_world({0, 1, -1});
    EXPECT_GT(red.r, red.g + 60) << "the box's face towards the camera is drawn, not culled";
    const Pixel no_blue = at_world({3, 1, -1});
    EXPECT_LT(no_blue.b, no_blue.g + 20) << "layer 8 is masked out";
    EXPECT_EQ(renderer_->stats().cameras, 1);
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
        over.transform().set_position({0, 2, -10});
        auto& c = over.add_component<engine::Camera>();
        c.depth = 1.0f;
        c.clear_depth_only = true;
        c.culling_mask = 1 << 8;
        c.field_of_view = 60.0f;
    });
    camera_->culling_mask = ~(1 << 8);
    frame();
    const Pixel centre = at_world({0, 1, -1});
    EXPECT_GT(centre.b, centre.r + 40) << "the overlay camera's box is drawn over the first camera's";
    const Pixel sky = at(160, 5);
    EXPECT_GT(sky.b, sky.r + 30) << "clearing depth only keeps the first camera's sky";
    EXPECT_EQ(renderer_->stats().cameras, 2);
}

TEST_F(RendererTest, FieldOfViewZoomsTheView) {
    load([&](engine::Scene& scene) { add_box(scene, "Red", {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1}); });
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
    EXPECT_GT(red_pixels(), wide * 8) << "a quarter of the angle shows the box about sixteen times as large";
}

TEST_F(RendererTest, EachMeshIsUploadedOnceAndFreedWithItsScene) {
    load([&](engine::Scene& scene) {
        const auto shared = box_mesh({1, 1, 1}, {1, 1, 1, 1});
        for (int i = 0; i < 3; ++i) {
            engine::Object& o = scene.create_object("Box" + std::to_string(i));
            o.transform().set_position({static_cast<float>(i * 3 - 3), 1, 0});
            o.add_component<engine::MeshRenderer>().mesh = shared;
        }
    });
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(renderer_->stats().mesh_draws, 4);
    EXPECT_EQ(renderer_->stats().mesh_uploads, 2u) << "the ground and the one shared box";
    world_->load_scene_now("empty", [](engine::Scene&) {});
    frame();
    EXPECT_EQ(renderer_->stats().meshes_cached, 0u);
}

TEST_F(RendererTest, MotionBlurLeavesATrailOnlyWhileEnabled) {
    for (const bool blur : {false, true}) {
        SCOPED_TRACE(blur ? "blur on" : "blur off");
        load([&](engine::Scene& scene) { add_box(scene, "Red", {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1}); });
        auto& effect = camera_->object().add_component<engine::MotionBlur>();
        effect.blur_amount = 0.7f;
        effect.set_enabled(blur);
        frame();
        const Vec3 old_face{0, 1, -1};
        world_->find("Red")->transform().set_position({6, 1, 0});
        frame();
        const Pixel trail = at_world(old_face);
        EXPECT_EQ(renderer_->stats().motion_blur, blur);
        if (blur) {
            EXPECT_GT(trail.r, trail.g + 40) << "the box's old place still shows red";
        } else {
            EXPECT_LT(trail.r, trail.g + 10);
        }
    }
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
        bar.set_fill_amount(0.5f);
        auto& text = top_left<engine::Text>(canvas, "Caption", {10, -50}, {150, 40});
        text.text = "HELLO";
        text.font_size = 30;
        scene.create_object("Labeller").add_component<LabelWriter>().text = "LABEL";
    });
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
    EXPECT_LT(brightest(10, 92, 160, 98), 20) << "below the caption the panel is plain";
    EXPECT_GT(brightest(170, 50, 310, 90), 200) << "the immediate label";
}

TEST_F(RendererTest, ScopeImageIsADarkRingAroundAClearLens) {
    load([&](engine::Scene& scene) {
        engine::Object& canvas = scene.create_object("Canvas");
        canvas.add_component<engine::Canvas>();
        auto& scope = scene.create_object("Scope", &canvas).add_component<engine::Image>();
        scope.anchor_min = {0, 0};
        scope.anchor_max = {1, 1};
        scope.size = {0, 0};
        scope.sprite = "scope";
    });
    frame();
    EXPECT_LT(at(5, 120).brightness(), 10) << "left of the lens";
    EXPECT_LT(at(160, 2).brightness(), 10) << "the lens's rim";
    EXPECT_GT(at(140, 60).brightness(), 80) << "sky through the lens";
}

TEST_F(RendererTest, ScreenshotHoldsTheFrameAsDrawn) {
    load([&](engine::Scene& scene) { add_box(scene, "Red", {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1}); });
    frame();
    const auto path = std::filesystem::temp_directory_path() / "renderer_test_shot.png";
    ASSERT_TRUE(renderer_->save_screenshot(path.string()));
    int w = 0, h = 0, n = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> image(stbi_load(path.string().c_str(), &w, &h, &n, 3), stbi_image_free);
    ASSERT_TRUE(image);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    for (const auto& [x, y] : {std::pair{160, 5}, std::pair{160, 235}, std::pair{160, 150}}) {
        const Pixel drawn = at(x, y);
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
    const int x = static_cast<int>(banner.x + 5), y = static_cast<int>(banner.y + 5);
    frame();
    const Pixel before = at(x, y);

    auto& ads = engine::install_service<engine::HouseAds>();
    engine::AdUnits units;
    units.standard_banner = "house-banner";
    units.interstitial = "house-interstitial";
    ads.initialise(units, true, [] {});
    ads.advance(0.1f);
    ads.show_banner(engine::BannerSlot::standard, engine::ad_size::banner, engine::AdPosition::bottom_center);
    ads.advance(0.1f);
    ASSERT_EQ(ads.visible_overlays().size(), 1u);
    frame();
    const Pixel card = at(x, y);
    EXPECT_GT(std::abs(card.r - before.r) + std::abs(card.g - before.g) + std::abs(card.b - before.b), 30)
        << "the banner covers the ground";

    ads.show_interstitial();
    ASSERT_EQ(ads.visible_overlays().size(), 2u);
    frame();
    EXPECT_LT(at(5, 5).brightness(), 60) << "a full-screen ad darkens the game";
    engine::reset_services();
}

// Without a font file the text still shows, in stb's block letters.
TEST_F(RendererTest, TextFallsBackToBlockLettersWithoutAFont) {
    engine::LogCapture log;
    render::Font no_font(std::vector<std::string>{"/no/such/font.ttf"});
    ASSERT_FALSE(no_font.has_outlines());
    EXPECT_TRUE(log.contains(engine::LogLevel::warning, "No DejaVu Sans font found"));
    render::TextRenderer text(no_font);
    render::UiBatch batch(render::GlFlavour::es3);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    text.draw(batch, "FIRE", {20, 20, 200, 60}, 30.0f, engine::TextAlign::middle_center, {1, 1, 1, 1});
    batch.flush({320, 240});
    EXPECT_GT(brightest(20, 20, 220, 80), 200);
    EXPECT_LT(brightest(20, 100, 220, 140), 10);
}

TEST_F(RendererTest, TextWrapsAtTheWidthAndBreaksAtNewlines) {
    render::Font font;
    if (!font.has_outlines()) GTEST_SKIP() << "DejaVu Sans is not installed";
    render::TextRenderer text(font);
    const float line = text.measure("A", 20.0f, 0.0f).y;
    const engine::Vec2 one = text.measure("Shoot The Velociraptor", 20.0f, 0.0f);
    EXPECT_FLOAT_EQ(one.y, line);
    const engine::Vec2 wrapped = text.measure("Shoot The Velociraptor", 20.0f, one.x * 0.6f);
    EXPECT_FLOAT_EQ(wrapped.y, 2.0f * line);
    EXPECT_LE(wrapped.x, one.x * 0.6f);
    EXPECT_FLOAT_EQ(text.measure("Shoot a Ankylosaurus\n And Aim For The Head", 20.0f, 0.0f).y, 2.0f * line);
    EXPECT_NEAR(text.measure("AB", 40.0f, 0.0f).x, 2.0f * text.measure("AB", 20.0f, 0.0f).x, 0.01f);
    EXPECT_EQ(render::decode_utf8("a\xc3\xa9\xe2\x82\xac\xff"), std::u32string(U"a\u00e9\u20ac\uFFFD"));
}

}  // namespace
