// A look at the procedural people and vehicles through the game's renderer
// on a (virtual) display: writes a few frames as PNGs into the folder given,
// people in every pose in lines, the helicopter and the jeep with a driver
// at the wheel, a few soldiers close up, and the same people far off where
// they draw their coarser levels. Exits 77 (skipped) without a GL ES 3 context.
// Usage: content_gallery OUTPUT_DIR

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "content/human.h"
#include "content/human_poses.h"
#include "content/mesh_builder.h"
#include "content/vehicles.h"
#include "engine/animation/animation_controller.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_system.h"
#include "render/renderer.h"

namespace {

using content::HumanLook;
using engine::Vec3;

// The window, the world's screen size and so the pictures share these two numbers.
constexpr int width = 1280;
constexpr int height = 720;

struct Person {
    HumanLook look;
    std::uint32_t seed;
    const char* pose;
    // How far through the pose's cycle.
    float phase;
    Vec3 at;
    float yaw = 0.0f;
};

// Enters the pose by its bool and runs the controller to the phase, long
// enough for the pose to have eased in fully.
void pose(engine::Object& root, const char* name, float phase) {
    auto& animator = *root.get_component<engine::AnimationController>();
    animator.set_bool(name, true);
    const auto known = content::human_pose_by_name(name);
    // A name the pose table does not know counts as a cycle of one second, so the phase is then
    // simply a time in seconds.
    const float length = known ? content::human_pose_info(*known).length : 1.0f;
    const float step = 1.0f / 60.0f;
    // One step is taken before the time is counted, which gives the controller a chance to act on
    // the bool just set.
    animator.advance(step);
    float t = 0.0f;
    // At least 0.3 seconds are run, so a small phase comes out later than asked: phase 0.1 of a
    // one second cycle gives 0.1, which is raised to 0.3.
    const float until = std::max(0.3f, phase * length);
    while (t + step < until) {
        animator.advance(step);
        t += step;
    }
    // The loop stops while a whole step would still reach or pass the goal. This last, shorter
    // step covers what is left, so the time after the first step adds up to the goal.
    animator.advance(until - t);
}

// Builds a person without a parent, so the position and yaw are those of the world. Someone who
// sits in a vehicle has to be built on the seat instead, as the jeep's driver is.
engine::Object& place_person(engine::Scene& scene, const Person& p) {
    const content::HumanBuild h = content::build_human(scene, nullptr, p.look, p.seed);
    h.root->transform().set_position_and_rotation(p.at, engine::math::euler(0.0f, p.yaw, 0.0f));
    pose(*h.root, p.pose, p.phase);
    return *h.root;
}

void ground_and_sun(engine::Scene& scene) {
    content::MeshBuilder ground("Ground");
    // The box is given by its centre and half size: centre -0.05 and half height 0.05 put its top
    // at y = 0, where the people's feet are placed.
    ground.box(Vec3(0.0f, -0.05f, 0.0f), Vec3(200.0f, 0.05f, 200.0f), content::rgb(96, 124, 64));
    scene.create_object("Ground").add_component<engine::MeshRenderer>().mesh = ground.share();
    engine::Object& sun = scene.create_object("Sun");
    // The light travels down and towards -z. The cameras here stand on the +z side of what they
    // show, or look along -z, so it falls on the faces they see.
    sun.transform().set_forward(Vec3(0.35f, -0.75f, -0.55f));
    sun.add_component<engine::Light>().intensity = 1.0f;
}

void camera(engine::Scene& scene, Vec3 at, Vec3 look_at, float fov) {
    engine::Object& eye = scene.create_object("Camera");
    eye.set_tag("MainCamera");
    eye.transform().set_position(at);
    // The difference is passed on without being normalised. The two points must differ, or there
    // is no direction to look in.
    eye.transform().set_forward(look_at - at);
    auto& cam = eye.add_component<engine::Camera>();
    cam.field_of_view = fov;
    cam.near_clip = 0.1f;
    cam.far_clip = 800.0f;
}

// Every pose, each on a person who would take it.
struct Posed {
    HumanLook look;
    const char* pose;
};
// The place in this list decides the picture, the spot in the line and the seed (30 plus the
// index). An entry put in the middle therefore shifts the people after it and changes their seeds.
constexpr Posed every_pose[] = {
    {HumanLook::guard, "idle"},              {HumanLook::poacher, "walkingGun"},      {HumanLook::guard, "Running"},
    {HumanLook::poacher, "idleshooting"},    {HumanLook::guard, "lookingAround"},     {HumanLook::poacher, "sittingSniper"},
    {HumanLook::criminal, "hostage"},        {HumanLook::civilian, "hostageVictim"},  {HumanLook::guard, "forwardRun"},
    {HumanLook::civilian, "simpleWalk"},     {HumanLook::poacher, "humanoidIdle"},    {HumanLook::criminal, "fightIdle"},
    {HumanLook::civilian, "angryGesture"},   {HumanLook::civilian, "cardrive"},       {HumanLook::police, "policeShoot"},
    {HumanLook::criminal, "sh_lookingAround"}, {HumanLook::criminal, "sh_gunplay"},   {HumanLook::civilian, "dealerWalking"},
    {HumanLook::civilian, "afterBriefcaseExchange"}, {HumanLook::civilian, "RunNow"}, {HumanLook::guard, "death"},
};
// Serves both as the number of people in a line and as the step between pictures in shots(); the
// two must agree, or poses would be skipped or shown twice.
constexpr int per_line = 4;

// Four people side by side, left to right as the camera sees them, turned a
// little so that the poses show in depth.
void line(engine::Scene& scene, int first) {
    const int count = static_cast<int>(std::size(every_pose));
    // The second condition ends a short last line. With 21 poses the lines start at 0, 4, 8, 12,
    // 16 and 20, and the last one holds a single person.
    for (int i = 0; i < per_line && first + i < count; ++i) {
        const Posed& p = every_pose[first + i];
        // Death is shown at the end of its cycle, with the body lying, and turned further so that
        // it is seen from the side. The other poses are caught at 0.3 of their cycle.
        const bool dead = std::string(p.pose) == "death";
        // The x positions run 2.55, 0.85, -0.85, -2.55, evenly about the middle. The camera looks
        // along -z, so +x is on its left and the list reads from left to right.
        place_person(scene, {p.look, 30u + static_cast<std::uint32_t>(first + i), p.pose, dead ? 1.0f : 0.3f,
                             Vec3(2.55f - 1.7f * static_cast<float>(i), 0.0f, 0.0f), dead ? 80.0f : 20.0f});
    }
    camera(scene, Vec3(0.0f, 1.6f, 5.6f), Vec3(0.0f, 0.85f, 0.0f), 45.0f);
}

// One picture: the file name, which also names the scene, and the function that fills the empty
// scene.
struct Shot {
    std::string file;
    std::function<void(engine::Scene&)> build;
};

std::vector<Shot> shots() {
    std::vector<Shot> out;
    // The lambda takes first by value, because it runs long after this loop has ended. A reference
    // would dangle by then.
    for (int first = 0, n = 1; first < static_cast<int>(std::size(every_pose)); first += per_line, ++n)
        out.push_back({"gallery_poses_" + std::to_string(n) + ".png", [first](engine::Scene& scene) {
                           ground_and_sun(scene);
                           line(scene, first);
                       }});
    std::vector<Shot> views = {
        {"gallery_closeup.png",
         [](engine::Scene& scene) {
             ground_and_sun(scene);
             place_person(scene, {HumanLook::guard, 3, "idleshooting", 0.5f, Vec3(-1.1f, 0.0f, 0.0f), 25.0f});
             place_person(scene, {HumanLook::poacher, 4, "idle", 0.2f, Vec3(0.0f, 0.0f, -0.4f), -10.0f});
             place_person(scene, {HumanLook::police, 5, "walkingGun", 0.25f, Vec3(1.1f, 0.0f, 0.0f), -30.0f});
             camera(scene, Vec3(0.6f, 1.6f, 3.6f), Vec3(0.0f, 1.1f, 0.0f), 45.0f);
         }},
        {"gallery_vehicles.png",
         [](engine::Scene& scene) {
             ground_and_sun(scene);
             const content::HelicopterBuild heli = content::build_helicopter(scene, nullptr, 2);
             heli.root->transform().set_position_and_rotation(Vec3(-5.5f, 0.0f, -2.0f), engine::math::euler(0.0f, 55.0f, 0.0f));
             heli.main_rotor.object->transform().set_local_rotation(engine::math::euler(0.0f, 20.0f, 0.0f));
             const content::JeepBuild jeep = content::build_jeep(scene, nullptr, 1);
             jeep.root->transform().set_position_and_rotation(Vec3(4.0f, 0.0f, 1.5f), engine::math::euler(0.0f, -35.0f, 0.0f));
             // The driver is built as a child of the seat and so takes his place from the jeep,
             // which has already been moved. He is posed directly, since place_person would build
             // him without a parent and give him a world position.
             const content::HumanBuild driver = content::build_human(scene, jeep.driver_seat, HumanLook::guard, 8);
             pose(*driver.root, "cardrive", 0.1f);
             place_person(scene, {HumanLook::poacher, 21, "idle", 0.4f, Vec3(1.0f, 0.0f, 4.0f), 160.0f});
             place_person(scene, {HumanLook::guard, 22, "idleshooting", 0.6f, Vec3(-1.0f, 0.0f, 5.0f), 200.0f});
             place_person(scene, {HumanLook::guard, 23, "death", 1.0f, Vec3(0.6f, 0.0f, 6.5f), 90.0f});
             camera(scene, Vec3(2.0f, 3.5f, 15.0f), Vec3(0.0f, 1.3f, 0.0f), 50.0f);
         }},
        {"gallery_far.png",
         [](engine::Scene& scene) {
             ground_and_sun(scene);
             // The people at 15, 30, 60 and 120 m: full detail, then each coarser level.
             int row = 0;
             for (const float z : {-15.0f, -30.0f, -60.0f, -120.0f}) {
                 // The seeds 60, 61 and 62 repeat in each row, so the same three people can be
                 // compared at every distance.
                 for (int i = 0; i < 3; ++i)
                     place_person(scene, {i == 1 ? HumanLook::civilian : HumanLook::guard, 60u + static_cast<std::uint32_t>(i),
                                          i == 1 ? "simpleWalk" : "idle", 0.3f,
                                          Vec3((-9.0f + 1.6f * static_cast<float>(i) + 5.0f * static_cast<float>(row)) * -z / 30.0f, 0.0f, z)});
                 ++row;
             }
             camera(scene, Vec3(0.0f, 1.7f, 0.0f), Vec3(0.0f, 0.9f, -40.0f), 60.0f);
         }},
    };
    out.insert(out.end(), views.begin(), views.end());
    return out;
}

}  // namespace

// Exit codes: 0 when all pictures are written, 1 when the shaders do not build or a picture cannot
// be saved, 2 without an output folder, 77 when there is no display or no context. The folder is
// not created here.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: content_gallery OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no display: %s\n", SDL_GetError());
        return 77;
    }
    // SDL reads these attributes when the window and the context are made, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("content gallery", 0, 0, width, height, SDL_WINDOW_OPENGL);
    // A failed window also leaves the context null, so the single test below covers both failures.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "no GL ES 3 context: %s\n", SDL_GetError());
        return 77;
    }
    int status = 0;
    {
        // The inner block ends the world, and the renderer in it, while the context still exists.
        // Without the block their GL objects would be released after the context is deleted below.
        engine::World world;
        world.add_system(std::make_unique<engine::UiSystem>());
        auto& renderer = world.add_system(std::make_unique<render::Renderer>());
        world.set_screen_size({static_cast<float>(width), static_cast<float>(height)});
        if (!renderer.ready()) {
            std::fprintf(stderr, "the renderer's shaders did not build\n");
            // Sets the status and does not return, so that the loop ends at once and the context
            // and window are still cleaned up.
            status = 1;
        }
        for (const Shot& shot : shots()) {
            if (status != 0) break;
            world.load_scene_now(shot.file, shot.build);
            // The renderer is a system of the world, so a tick is what draws. The screenshot and
            // the counts printed below belong to the second of the two frames.
            world.tick(1.0f / 60.0f);
            world.tick(1.0f / 60.0f);
            const std::string path = (out / shot.file).string();
            if (!renderer.save_screenshot(path)) {
                status = 1;
                break;
            }
            std::printf("%s: %d meshes, %zu triangles, %d drawn coarser\n", path.c_str(), renderer.stats().mesh_draws,
                        renderer.stats().triangles, renderer.stats().lod_meshes);
        }
    }
    // SDL's video stays up until the process ends, as the game's window does:
    // quitting it would unload the GL driver and hide what the driver keeps
    // among the leaks of our own.
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    return status;
}
