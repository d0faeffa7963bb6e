// What a hit looks like, through the real renderer on a virtual display: four
// bullets strike the ground, a trunk, a boulder and an animal's body a few
// metres from the camera, each surface carrying the game's own impact, and the
// picture around each hit changes the way that surface's effect should (tan
// dust, pale splinters, sparks, blood). The frames before the shots, just
// after and half a second later are written next to the test as PNGs, to be
// looked at. Then the city's people and the bomb's blast, as the scope sees
// them a hundred metres off.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/mesh_builder.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runner/headless_runner.h"
#include "game/actors/DamageManager.h"
#include "game/actors/Explosions.h"
#include "game/actors/Hit_Body.h"
#include "game/actors/Hit_Normal.h"
#include "game/bullet/AS_Bullet.h"
#include "game/scenes/city_actor_groups.h"
#include "game/scenes/game_world.h"
#include "game/scenes/impact_effects.h"
#include "render/renderer.h"
#include "render/screenshot.h"

namespace {

using engine::Object;
using engine::Vec3;
using engine::Vec4;

constexpr int width = 640;
constexpr int height = 360;

// Channels are held as int, so they can be subtracted and summed without wrapping at 255.
struct Rgb {
    int r, g, b;
};

// A window and GL ES 3 context kept for the life of the process (closing
// them would unload the GL driver under the leak checker's feet).
class Window {
public:
    // Created on the first call and reused afterwards. The class has no destructor of its own,
    // which is what leaves the window and context open at exit.
    static Window& get() {
        static Window window;
        return window;
    }
    bool ok() const { return context_ != nullptr; }

private:
    Window() {
        // A failure at any step just leaves context_ null. The caller asks ok() and skips the
        // test.
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("impact gallery", 0, 0, width, height, SDL_WINDOW_OPENGL);
        if (window_) context_ = SDL_GL_CreateContext(window_);
    }
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

// Reads the frame last drawn, with row 0 at the top. GL counts rows from the bottom, so picture
// row 0 comes from GL row 359. This makes an index match the coordinates of world_to_screen_point.
std::vector<Rgb> read_frame() {
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width * height * 4));
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    std::vector<Rgb> out(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &raw[static_cast<std::size_t>(((height - 1 - y) * width + x) * 4)];
            out[static_cast<std::size_t>(y * width + x)] = {p[0], p[1], p[2]};
        }
    return out;
}

// How the picture changed in a square round a screen point: the pixels that
// changed clearly, their mean colour after, and the brightest of them.
struct Change {
    int changed = 0;
    Rgb mean{0, 0, 0};
    int brightest = 0;
};

// Looks at a square of 2 * half + 1 pixels a side, so half 30 covers 61 x 61 = 3721 pixels. Both
// pictures must come from read_frame, as they are indexed with the same width and height.
Change change_around(const std::vector<Rgb>& before, const std::vector<Rgb>& after, Vec3 screen, int half) {
    Change c;
    long r = 0, g = 0, b = 0;
    for (int y = static_cast<int>(screen.y) - half; y <= static_cast<int>(screen.y) + half; ++y)
        for (int x = static_cast<int>(screen.x) - half; x <= static_cast<int>(screen.x) + half; ++x) {
            // Parts of the square beyond the edge of the picture are left out, not clamped, so a
            // border pixel is never counted twice.
            if (x < 0 || y < 0 || x >= width || y >= height) continue;
            const Rgb& p = before[static_cast<std::size_t>(y * width + x)];
            const Rgb& q = after[static_cast<std::size_t>(y * width + x)];
            // The differences of the three channels are added up: 15 in each makes 45 and counts
            // as changed, 14 in each makes 42 and does not. Slight shifts in shade are ignored
            // this way.
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 45) continue;
            ++c.changed;
            r += q.r;
            g += q.g;
            b += q.b;
            c.brightest = std::max(c.brightest, (q.r + q.g + q.b) / 3);
        }
    // With no changed pixel the mean stays black, which also avoids dividing by zero.
    if (c.changed > 0) c.mean = {static_cast<int>(r / c.changed), static_cast<int>(g / c.changed),
                                 static_cast<int>(b / c.changed)};
    return c;
}

std::string describe(const Change& c) {
    return std::to_string(c.changed) + " pixels changed, mean (" + std::to_string(c.mean.r) + ", " +
           std::to_string(c.mean.g) + ", " + std::to_string(c.mean.b) + "), brightest " + std::to_string(c.brightest);
}

engine::MeshRef solid(const char* name, const std::function<void(content::MeshBuilder&)>& build) {
    content::MeshBuilder b(name);
    build(b);
    return b.share();
}

// The game's world drawn into the test's window at its size, the models
// built without the valley or music.
struct ImpactGallery : ::testing::Test {
    engine::World world;
    render::Renderer* renderer = nullptr;
    engine::HeadlessRunner runner{world, 1.0f / 60.0f};
    static constexpr game::SceneContent content{.landscape = false, .models = true, .sounds = false};

    void SetUp() override {
        if (!Window::get().ok()) GTEST_SKIP() << "no GL ES 3 context (is a display there?)";
        game::prepare_world(world);
        renderer = &world.add_system(std::make_unique<render::Renderer>());
        ASSERT_TRUE(renderer->ready());
        world.set_screen_size({width, height});
    }
};

TEST_F(ImpactGallery, EachSurfaceShowsItsOwnImpactWhereTheBulletStrikes) {

    const Vec3 eye{0.0f, 1.8f, -9.0f};
    engine::Camera* camera = nullptr;
    world.load_scene_now("gallery", [&](engine::Scene& scene) {
        engine::World& w = scene.world();
        Object& sun = scene.create_object("Sun");
        sun.transform().set_forward({0.4f, -0.8f, 0.45f});
        sun.add_component<engine::Light>();
        Object& view = scene.create_object("Camera");
        view.transform().set_position(eye);
        view.transform().look_at({0.0f, 1.0f, 0.0f});
        camera = &view.add_component<engine::Camera>();

        Object& ground = scene.create_object("Ground");
        ground.add_component<engine::MeshRenderer>().mesh =
            solid("ground", [](content::MeshBuilder& b) { b.box({0, -0.5f, 0}, {30, 0.5f, 30}, {0.3f, 0.5f, 0.2f, 1}); });
        auto& floor = ground.add_component<engine::BoxCollider>();
        floor.size = {60.0f, 1.0f, 60.0f};
        floor.center = {0.0f, -0.5f, 0.0f};
        game::give_impact(ground.add_component<Hit_Normal>(), game::surface_impact(w, game::Surface::ground, content));

        Object& trunk = scene.create_object("Trunk");
        trunk.transform().set_position({-3.0f, 0.0f, 0.0f});
        trunk.add_component<engine::MeshRenderer>().mesh = solid("trunk", [](content::MeshBuilder& b) {
            b.cylinder({0, 0, 0}, {0, 6, 0}, 0.4f, 0.3f, {0.36f, 0.25f, 0.16f, 1});
        });
        auto& bark = trunk.add_component<engine::CapsuleCollider>();
        bark.radius = 0.38f;
        bark.height = 6.0f;
        bark.center = {0.0f, 3.0f, 0.0f};
        game::give_impact(trunk.add_component<Hit_Normal>(), game::surface_impact(w, game::Surface::wood, content));

        Object& rock = scene.create_object("Boulder");
        rock.transform().set_position({0.3f, 0.0f, 1.0f});
        rock.add_component<engine::MeshRenderer>().mesh = solid("boulder", [](content::MeshBuilder& b) {
            b.ellipsoid({0, 0.6f, 0}, {1.0f, 0.8f, 0.9f}, {0.45f, 0.45f, 0.43f, 1});
        });
        auto& stone = rock.add_component<engine::SphereCollider>();
        stone.radius = 0.85f;
        stone.center = {0.0f, 0.6f, 0.0f};
        game::give_impact(rock.add_component<Hit_Normal>(), game::surface_impact(w, game::Surface::rock, content));

        Object& animal = scene.create_object("Animal");
        animal.transform().set_position({3.2f, 0.0f, 0.0f});
        animal.add_component<DamageManager>().hp = 1000;
        Object& body = scene.create_object("Body", &animal);
        body.transform().set_local_position({0.0f, 1.2f, 0.0f});
        body.add_component<engine::MeshRenderer>().mesh = solid("body", [](content::MeshBuilder& b) {
            b.ellipsoid({0, 0, 0}, {1.3f, 0.6f, 0.6f}, {0.5f, 0.48f, 0.3f, 1});
        });
        auto& capsule = body.add_component<engine::CapsuleCollider>();
        capsule.radius = 0.6f;
        capsule.height = 2.6f;
        capsule.direction = 0;
        auto& zone = body.add_component<Hit_Body>();
        game::give_impact(zone, game::surface_impact(w, game::Surface::flesh, content));
    });
    Object& shot = world.templates().create_object("Shot");
    shot.add_component<engine::Rigidbody>().use_gravity = false;
    shot.add_component<AS_Bullet>();

    runner.run_frames(3);
    const std::vector<Rgb> before = read_frame();
    render::write_framebuffer_png("impact_gallery_before.png", width, height);

    struct Target {
        const char* surface;
        Vec3 aim;
    };
    const Target targets[] = {{"ground", {-1.0f, 0.0f, -3.0f}},
                              {"wood", {-3.0f, 1.6f, -0.38f}},
                              {"rock", {0.3f, 0.9f, 0.15f}},
                              {"flesh", {3.2f, 1.3f, -0.55f}}};
    std::vector<Vec3> on_screen;
    for (const Target& t : targets) {
        world.instantiate(shot, eye, engine::math::look_rotation(t.aim - eye));
        on_screen.push_back(camera->world_to_screen_point(t.aim));
    }
    runner.run_frames(5);
    const std::vector<Rgb> after = read_frame();
    render::write_framebuffer_png("impact_gallery_after.png", width, height);

    const Change ground = change_around(before, after, on_screen[0], 30);
    const Change wood = change_around(before, after, on_screen[1], 30);
    const Change rock = change_around(before, after, on_screen[2], 30);
    const Change flesh = change_around(before, after, on_screen[3], 30);
    SCOPED_TRACE("ground: " + describe(ground) + "; wood: " + describe(wood) + "; rock: " + describe(rock) +
                 "; flesh: " + describe(flesh));
    for (const Change* c : {&ground, &wood, &rock, &flesh}) EXPECT_GT(c->changed, 150);
    // Dust over grass: warmer than green, light.
    EXPECT_GT(ground.mean.r, ground.mean.g - 5);
    EXPECT_GT(ground.mean.r, ground.mean.b + 25);
    // Pale wood and bark dust over dark bark.
    EXPECT_GT(wood.mean.r, wood.mean.b + 25);
    EXPECT_GT((wood.mean.r + wood.mean.g + wood.mean.b) / 3, 90);
    // Sparks glow.
    EXPECT_GT(rock.brightest, 200);
    // Blood.
    EXPECT_GT(flesh.mean.r, 2 * flesh.mean.g);
    EXPECT_GT(renderer->stats().particles, 200);
    EXPECT_EQ(renderer->stats().particle_calls, 1);

    // Half a second on: the dust has billowed and the sparks are gone.
    runner.run_frames(30);
    render::write_framebuffer_png("impact_gallery_later.png", width, height);
    EXPECT_GT(change_around(before, read_frame(), on_screen[0], 40).changed, ground.changed);
}

// Three people stand in a street a hundred metres off, seen through a
// scope's narrow view: they show as people, and the bomb going off behind
// them throws up a bright fireball, then a plume of dark smoke.
TEST_F(ImpactGallery, ThroughTheScopeTheCitysPeopleShowAndTheBombBlastsThenSmokes) {

    engine::Camera* camera = nullptr;
    Object* people = nullptr;
    world.load_scene_now("street", [&](engine::Scene& scene) {
        Object& sun = scene.create_object("Sun");
        sun.transform().set_forward({0.4f, -0.8f, 0.45f});
        sun.add_component<engine::Light>();
        Object& view = scene.create_object("Camera");
        view.transform().set_position({0.0f, 12.0f, -100.0f});
        view.transform().look_at({0.0f, 1.5f, 4.0f});
        camera = &view.add_component<engine::Camera>();
        camera->field_of_view = 9.0f;
        Object& ground = scene.create_object("Street");
        ground.add_component<engine::MeshRenderer>().mesh = solid(
            "street", [](content::MeshBuilder& b) { b.box({0, -0.5f, 0}, {60, 0.5f, 60}, {0.42f, 0.42f, 0.44f, 1}); });
        auto& floor = ground.add_component<engine::BoxCollider>();
        floor.size = {120.0f, 1.0f, 120.0f};
        floor.center = {0.0f, -0.5f, 0.0f};

        Object& city = scene.create_object("City");
        game::CityActorGroup standing;
        standing.kind = "figures";
        standing.name = "Bystanders";
        standing.tag = "Enemy";
        standing.face = 180.0f;
        standing.points = {{-3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}};
        people = game::build_city_actor_group(scene, city, standing, nullptr, content);
        game::CityActorGroup bombers;
        bombers.kind = "bombers";
        bombers.name = "Bombers";
        bombers.points = {{0.0f, 0.0f, 40.0f}, {0.0f, 0.0f, 10.0f}};
        bombers.routes = {{{30.0f, 0.0f, 40.0f}, {50.0f, 0.0f, 40.0f}}, {{-30.0f, 0.0f, 40.0f}, {-50.0f, 0.0f, 40.0f}}};
        game::build_city_actor_group(scene, city, bombers, nullptr, content);
    });
    ASSERT_NE(people, nullptr);
    runner.run_frames(3);
    const std::vector<Rgb> with_people = read_frame();
    render::write_framebuffer_png("city_people.png", width, height);
    people->set_active(false);
    runner.run_frames(1);
    const std::vector<Rgb> empty = read_frame();
    const Vec3 middle = camera->world_to_screen_point({0.0f, 0.9f, 0.0f});
    const Change shown = change_around(empty, with_people, middle, 60);
    SCOPED_TRACE("people: " + describe(shown));
    // A person 1.8 m tall at a hundred metres stands some forty pixels high in this view.
    EXPECT_GT(shown.changed, 3 * 60);

    world.find_first<Explosions>()->CreateExplosion();
    runner.run_frames(8);
    const std::vector<Rgb> fireball = read_frame();
    render::write_framebuffer_png("city_blast.png", width, height);
    const Vec3 bomb = camera->world_to_screen_point({0.0f, 2.0f, 10.0f});
    const Change fire = change_around(empty, fireball, bomb, 60);
    runner.run_frames(150);
    render::write_framebuffer_png("city_blast_smoke.png", width, height);
    const Change smoke = change_around(empty, read_frame(), bomb, 90);
    SCOPED_TRACE("fire: " + describe(fire) + "; smoke: " + describe(smoke));
    EXPECT_GT(fire.changed, 2000);
    EXPECT_GT(fire.brightest, 220);
    EXPECT_GT(fire.mean.r, fire.mean.b + 30);
    EXPECT_GT(smoke.changed, 2000);
    EXPECT_LT((smoke.mean.r + smoke.mean.g + smoke.mean.b) / 3, 110);
}

}  // namespace
