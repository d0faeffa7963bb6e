// Vehicles and the sounds of the levels' set pieces: the helicopter and the
// jeep stand on the ground at their size, their rotors and wheels are
// children of their own lying square to the axis they spin about, every part
// has its coarser levels; a seated driver's hands reach the jeep's wheel; the
// same seed builds the same vehicle. The rotor and engine loops beat at
// their rates and join seamlessly; the people's sounds are timed as their
// poses are.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/human.h"
#include "content/human_poses.h"
#include "content/sound_library.h"
#include "content/vehicle_meshes.h"
#include "content/vehicle_sounds.h"
#include "content/vehicles.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/bone_search.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"

namespace {

using engine::Object;
using engine::Vec3;

struct Vehicles : ::testing::Test {
    engine::World world;
    engine::Scene* scene = nullptr;

    Vehicles() {
        world.load_scene_now("airfield", [&](engine::Scene& s) { scene = &s; });
    }
};

const engine::Mesh& mesh_of(const Object& o) { return *o.get_component<engine::MeshRenderer>()->mesh; }

// A spinning part: a child of the root of its own, with a unit axis, and its
// mesh thin along that axis and wide across it.
void expect_spins_alone(const content::SpinningPart& part, const Object& root, float min_across) {
    ASSERT_NE(part.object, nullptr);
    EXPECT_NE(part.object, &root);
    EXPECT_EQ(&part.object->transform().parent()->object(), &root);
    EXPECT_NEAR(glm::length(part.axis), 1.0f, 1e-5f);
    EXPECT_GT(part.rpm, 100.0f);
    const engine::Mesh& m = mesh_of(*part.object);
    const Vec3 size = m.bounds_max - m.bounds_min;
    const float along = glm::dot(glm::abs(part.axis), size);
    const float across = glm::length(size - glm::abs(part.axis) * along);
    EXPECT_LT(along, 0.35f);
    EXPECT_GT(across, min_across);
    // Centred on its pivot, so it turns in place.
    EXPECT_LT(glm::length(m.bounds_max + m.bounds_min - glm::abs(part.axis) * glm::dot(glm::abs(part.axis), m.bounds_max + m.bounds_min)),
              0.15f * across);
}

void expect_levels(const Object& o) {
    const auto* r = o.get_component<engine::MeshRenderer>();
    ASSERT_TRUE(r && r->mesh) << o.name();
    ASSERT_EQ(r->lods.size(), 2u) << o.name();
    EXPECT_GT(r->lods[0].screen_height, r->lods[1].screen_height) << o.name();
    EXPECT_LT(r->lods[0].mesh->triangle_count(), r->mesh->triangle_count()) << o.name();
    EXPECT_LT(r->lods[1].mesh->triangle_count(), r->lods[0].mesh->triangle_count()) << o.name();
}

TEST_F(Vehicles, TheHelicopterStandsOnItsSkidsWithItsRotorsApart) {
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const content::HelicopterBuild h = content::build_helicopter(*scene, nullptr, seed);
        ASSERT_NE(h.root, nullptr);
        EXPECT_EQ(h.root->name(), "Helicopter");
        EXPECT_EQ(h.main_rotor.object->name(), "MainRotor");
        EXPECT_EQ(h.tail_rotor.object->name(), "TailRotor");
        EXPECT_GT(h.length, 9.0f);
        EXPECT_LT(h.length, 14.0f);
        EXPECT_GT(h.height, 2.8f);
        EXPECT_LT(h.height, 4.0f);
        const engine::Mesh& body = mesh_of(*h.root);
        EXPECT_NEAR(body.bounds_min.y, 0.0f, 0.02f);
        // Nose forward, tail behind.
        EXPECT_GT(body.bounds_max.z, 2.0f);
        EXPECT_LT(body.bounds_min.z, -7.0f);
        expect_spins_alone(h.main_rotor, *h.root, 2.0f * content::main_rotor_radius - 0.2f);
        expect_spins_alone(h.tail_rotor, *h.root, 2.0f * content::tail_rotor_radius - 0.1f);
        EXPECT_GT(h.main_rotor.object->transform().local_position().y, body.bounds_max.y - 0.4f);
        EXPECT_LT(h.tail_rotor.object->transform().local_position().z, -7.0f);
        for (const Object* o : {h.root, h.main_rotor.object, h.tail_rotor.object}) expect_levels(*o);
    }
}

TEST_F(Vehicles, TheJeepStandsOnFourWheelsOfItsOwn) {
    const content::JeepBuild j = content::build_jeep(*scene, nullptr, 4);
    ASSERT_NE(j.root, nullptr);
    EXPECT_EQ(j.root->name(), "Jeep");
    EXPECT_GT(j.length, 3.3f);
    EXPECT_LT(j.length, 4.3f);
    const std::vector<std::string> names = {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        const content::SpinningPart& wheel = j.wheels[i];
        expect_spins_alone(wheel, *j.root, 2.0f * j.wheel_radius - 0.05f);
        EXPECT_EQ(wheel.object->name(), names[i]);
        // On the ground, left ones on the left, front ones in front.
        const Vec3 at = wheel.object->transform().local_position();
        EXPECT_NEAR(at.y + mesh_of(*wheel.object).bounds_min.y, 0.0f, 0.01f);
        EXPECT_EQ(at.x < 0.0f, i % 2 == 0);
        EXPECT_EQ(at.z > 0.0f, i < 2);
        for (std::size_t other = 0; other < i; ++other) EXPECT_NE(j.wheels[other].object, wheel.object);
        expect_levels(*wheel.object);
    }
    // The body is clear of the ground, the wheels alone touch it.
    EXPECT_GT(mesh_of(*j.root).bounds_min.y, 0.2f);
    expect_levels(*j.root);
    ASSERT_NE(j.driver_seat, nullptr);
    EXPECT_EQ(&j.driver_seat->transform().parent()->object(), j.root);
}

TEST_F(Vehicles, ADriverAtTheSeatHoldsTheWheel) {
    const content::JeepBuild j = content::build_jeep(*scene, nullptr, 4);
    const Vec3 wheel_center = j.root->transform().transform_point(content::jeep_driver_floor + content::driver_wheel_center);
    for (const auto& [look, hands] : {std::pair{content::HumanLook::civilian, 2}, std::pair{content::HumanLook::guard, 1}}) {
        SCOPED_TRACE(std::string(content::human_display_name(look)));
        const content::HumanBuild driver = content::build_human(*scene, j.driver_seat, look, 3);
        auto& animator = *driver.root->get_component<engine::AnimationController>();
        animator.set_bool("cardrive", true);
        for (int i = 0; i < 40; ++i) animator.advance(1.0f / 60.0f);
        int on_wheel = 0;
        for (const char* hand : {"LeftHand", "RightHand"}) {
            // The fist's middle, a hand's width on from the wrist, sits on the rim.
            const Vec3 fist = engine::find_bone(*driver.root, hand)->transform().transform_point(Vec3(0.0f, -0.07f, 0.0f));
            const float off_rim = std::fabs(glm::length(fist - wheel_center) - content::driver_wheel_radius);
            if (off_rim < 0.08f) ++on_wheel;
        }
        EXPECT_EQ(on_wheel, hands);
        // Seated: the pelvis above the seat's floor, the head above the wheel.
        const Vec3 hips = engine::find_bone(*driver.root, "Hips")->transform().position();
        EXPECT_NEAR(hips.y - j.driver_seat->transform().position().y, content::driver_pelvis_height, 0.01f);
        EXPECT_GT(driver.head->transform().position().y, wheel_center.y + 0.2f);
    }
}

TEST_F(Vehicles, SameSeedSameVehicleOtherSeedsOtherLiveries) {
    const auto body_of = [&](std::uint32_t seed) { return content::build_jeep(*scene, nullptr, seed).root->get_component<engine::MeshRenderer>()->mesh; };
    EXPECT_EQ(body_of(7), body_of(7));
    const auto heli_of = [&](std::uint32_t seed) { return content::build_helicopter(*scene, nullptr, seed).root->get_component<engine::MeshRenderer>()->mesh; };
    EXPECT_EQ(heli_of(7), heli_of(7));
    std::vector<engine::Vec4> jeep_colors;
    std::vector<engine::Vec4> heli_colors;
    for (std::uint32_t seed = 0; seed < 12; ++seed) {
        // The bonnet's top and the cabin's flank carry the paint.
        const engine::MeshRef jeep = content::jeep_body_mesh(seed, 2);
        const engine::MeshRef heli = content::helicopter_body_mesh(seed, 2);
        const auto color_at = [](const engine::Mesh& m, Vec3 near) {
            const engine::Vertex* best = &m.vertices.front();
            for (const auto& v : m.vertices)
                if (glm::length(v.position - near) < glm::length(best->position - near)) best = &v;
            return best->color;
        };
        const engine::Vec4 a = color_at(*jeep, Vec3(0.0f, 1.04f, 1.1f));
        const engine::Vec4 b = color_at(*heli, Vec3(0.0f, 2.64f, -0.6f));
        if (std::find(jeep_colors.begin(), jeep_colors.end(), a) == jeep_colors.end()) jeep_colors.push_back(a);
        if (std::find(heli_colors.begin(), heli_colors.end(), b) == heli_colors.end()) heli_colors.push_back(b);
    }
    EXPECT_GE(jeep_colors.size(), 3u);
    EXPECT_GE(heli_colors.size(), 3u);
}

using Clip = std::shared_ptr<const engine::AudioClip>;

// RMS of each window of `seconds`, round the clip.
std::vector<float> envelope(const engine::AudioClip& c, float seconds) {
    const auto window = static_cast<std::size_t>(seconds * static_cast<float>(c.sample_rate));
    std::vector<float> out;
    for (std::size_t at = 0; at + window <= c.samples.size(); at += window) {
        double sum = 0.0;
        for (std::size_t i = at; i < at + window; ++i) sum += static_cast<double>(c.samples[i]) * c.samples[i];
        out.push_back(static_cast<float>(std::sqrt(sum / static_cast<double>(window))));
    }
    return out;
}

// How strongly the envelope repeats every `period` windows (1: exactly).
float repeats(const std::vector<float>& e, std::size_t period) {
    double mean = 0.0;
    for (const float v : e) mean += v;
    mean /= static_cast<double>(e.size());
    double same = 0.0;
    double all = 0.0;
    for (std::size_t i = 0; i < e.size(); ++i) {
        same += (e[i] - mean) * (e[(i + period) % e.size()] - mean);
        all += (e[i] - mean) * (e[i] - mean);
    }
    return static_cast<float>(same / all);
}

TEST(SetPieceSounds, LoopsBeatAtTheirRatesAndJoinSeamlessly) {
    struct Beat {
        const char* name;
        float seconds;
        float hz;
    };
    const content::HumanPoseInfo& walk = content::human_pose_info(content::HumanPose::simple_walk);
    for (const Beat& b : {Beat{"rotor_loop", content::rotor_loop_seconds, content::rotor_blade_pass_hz},
                          Beat{"jeep_engine_loop", content::jeep_engine_loop_seconds, content::jeep_firing_hz},
                          Beat{"human_steps", 2.0f * walk.length, 2.0f / walk.length}}) {
        SCOPED_TRACE(b.name);
        const Clip clip = content::sound(b.name);
        ASSERT_TRUE(clip);
        EXPECT_NEAR(clip->length(), b.seconds, 0.001f);
        // The first and last samples meet: no click where the loop comes round.
        EXPECT_LT(std::abs(clip->samples.front() - clip->samples.back()), 800);
        // The loudness rises and falls with each beat, and one beat later it does so again.
        const float window = 1.0f / (8.0f * b.hz);
        const std::vector<float> e = envelope(*clip, window);
        EXPECT_GT(repeats(e, 8), 0.5f);
        EXPECT_LT(repeats(e, 4), repeats(e, 8));
    }
}

TEST(SetPieceSounds, TheShotCracksBeforeItsReportAndTheCryFades) {
    const Clip shot = content::sound("enemy_shot");
    ASSERT_TRUE(shot);
    EXPECT_GT(shot->length(), 1.5f);
    const std::vector<float> e = envelope(*shot, 0.01f);
    // The crack in the first few hundredths, then a lull, then the report and its roll.
    const float crack = *std::max_element(e.begin(), e.begin() + 3);
    const float lull = *std::max_element(e.begin() + 8, e.begin() + 28);
    const float report = *std::max_element(e.begin() + 29, e.begin() + 45);
    EXPECT_GT(crack, 3.0f * lull);
    EXPECT_GT(report, 3.0f * lull);
    EXPECT_EQ(shot->samples.back(), 0);
    const Clip cry = content::sound("human_death");
    ASSERT_TRUE(cry);
    const std::vector<float> c = envelope(*cry, 0.05f);
    // Loudest at the shout, fading to silence by the end.
    EXPECT_EQ(std::max_element(c.begin(), c.end()) - c.begin() < 4, true);
    EXPECT_LT(c.back(), 0.1f * *std::max_element(c.begin(), c.end()));
}

}  // namespace
