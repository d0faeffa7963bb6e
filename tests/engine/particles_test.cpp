// Particle emitters stepped by the particle system: bursts and their cap,
// lifetimes on scaled time (slow motion, a stopped clock), the burst's
// direction taken in its first step, the stream along the way the emitter
// moved, local particles, gravity, and runs that repeat from one seed.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/particle_system.h"
#include "engine/runner/headless_runner.h"

using engine::Object;
using engine::ParticleEmitter;
using engine::Vec3;

namespace {

// A step that adds up exactly in binary.
constexpr float step = 0.125f;

struct Particles : ::testing::Test {
    explicit Particles(std::uint32_t seed = 1) : world(seed) {
        world.add_system(std::make_unique<engine::ParticleSystem>());
    }

    // An emitter on an object at the origin facing +z, set up by `setup`.
    template <class Setup>
    ParticleEmitter& load(Setup&& setup) {
        ParticleEmitter* added = nullptr;
        world.load_scene_now("particles", [&](engine::Scene& s) {
            Object& o = s.create_object("Emitter");
            added = &o.add_component<ParticleEmitter>();
            setup(*added);
        });
        return *added;
    }
    engine::ParticleSystem& system() { return *engine::ParticleSystem::of(world); }

    engine::World world;
    engine::HeadlessRunner runner{world, step};
};

std::vector<Vec3> positions(const ParticleEmitter& e) {
    std::vector<Vec3> out;
    for (const auto& p : e.particles()) out.push_back(p.position);
    return out;
}

}  // namespace

TEST_F(Particles, ABurstGoesOutInTheFirstStepUpToTheCap) {
    struct Case {
        int burst;
        int cap;
        std::size_t alive;
    };
    for (const Case c : {Case{12, 256, 12}, Case{50, 20, 20}, Case{0, 256, 0}}) {
        SCOPED_TRACE(std::to_string(c.burst) + " under a cap of " + std::to_string(c.cap));
        ParticleEmitter& e = load([&](ParticleEmitter& made) {
            made.burst = c.burst;
            made.max_particles = c.cap;
            made.lifetime = 10.0f;
        });
        EXPECT_TRUE(e.particles().empty()) << "nothing before the first step";
        runner.frame();
        EXPECT_EQ(e.particles().size(), c.alive);
        runner.frame();
        EXPECT_EQ(e.particles().size(), c.alive) << "a burst goes out once";
        EXPECT_EQ(system().live_particles(), static_cast<int>(c.alive));
    }
}

TEST_F(Particles, LifetimeAndFlightRunOnScaledTime) {
    struct Case {
        float time_scale;
        int frames;
        bool alive;
        float travelled;
    };
    // One second of life at 2 m/s; every frame is 0.125 s of real time.
    for (const Case c : {Case{1.0f, 7, true, 2.0f * 7 * step}, Case{1.0f, 8, false, 0.0f},
                         Case{0.1f, 40, true, 2.0f * 40 * step * 0.1f}, Case{0.0f, 100, true, 0.0f}}) {
        SCOPED_TRACE("time scale " + std::to_string(c.time_scale) + ", " + std::to_string(c.frames) + " frames");
        ParticleEmitter& e = load([](ParticleEmitter& made) {
            made.burst = 1;
            made.lifetime = 1.0f;
            made.speed = 2.0f;
            made.cone_angle = 0.0f;
        });
        world.clock().set_time_scale(c.time_scale);
        // The first step lets the burst go; it ages from then on.
        for (int i = 0; i < c.frames; ++i) runner.frame();
        ASSERT_EQ(e.particles().size(), c.alive ? 1u : 0u);
        if (!c.alive) continue;
        EXPECT_NEAR(e.particles()[0].position.z, c.travelled, 1e-4f);
        EXPECT_NEAR(e.particles()[0].age, c.frames * step * c.time_scale, 1e-5f);
    }
}

TEST_F(Particles, TheBurstLeavesAlongTheForwardAxisTheEmitterHasAtItsFirstStep) {
    ParticleEmitter& e = load([](ParticleEmitter& made) {
        made.burst = 30;
        made.cone_angle = 20.0f;
        made.speed = 5.0f;
        made.lifetime = 5.0f;
    });
    // As a bullet does: spawned, then turned to the surface in the same frame.
    e.transform().set_forward({1.0f, 0.0f, 0.0f});
    runner.frame();
    ASSERT_EQ(e.particles().size(), 30u);
    for (const auto& p : e.particles()) {
        const Vec3 d = engine::math::normalized(p.velocity);
        EXPECT_GT(d.x, std::cos(20.5f * engine::math::deg_to_rad)) << "within the cone round +x";
        EXPECT_NEAR(engine::math::magnitude(p.velocity), 5.0f, 1e-3f);
    }
}

TEST_F(Particles, GravityPullsAndDragSlows) {
    ParticleEmitter& e = load([](ParticleEmitter& made) {
        made.burst = 1;
        made.speed = 0.0f;
        made.gravity = 1.0f;
        made.lifetime = 10.0f;
    });
    runner.run_frames(9);
    // Nine steps of semi-implicit Euler: the speed grows by g dt a step, and
    // the drop by the new speed's dt, 45 g dt² in all.
    EXPECT_NEAR(e.particles()[0].velocity.y, -9.81f * 9 * step, 1e-3f);
    EXPECT_NEAR(e.particles()[0].position.y, -9.81f * step * step * 45.0f, 1e-3f);

    ParticleEmitter& slowed = load([](ParticleEmitter& made) {
        made.burst = 1;
        made.speed = 4.0f;
        made.cone_angle = 0.0f;
        made.drag = 1.0f;
        made.lifetime = 10.0f;
    });
    runner.run_frames(2);
    EXPECT_NEAR(slowed.particles()[0].velocity.z, 4.0f / (1.0f + step) / (1.0f + step), 1e-4f);
}

TEST_F(Particles, TheStreamLaysItsParticlesAlongTheWayTheEmitterCameAsOneRibbon) {
    ParticleEmitter& e = load([](ParticleEmitter& made) {
        made.burst = 0;
        made.rate_per_metre = 2.0f;
        made.speed = 0.0f;
        made.lifetime = 10.0f;
        made.stream_delay = 2.5f * step;
        made.ribbon = true;
    });
    runner.frame();
    // Still inside the delay: a move leaves nothing behind.
    e.transform().set_position({0.0f, 0.0f, 5.0f});
    runner.frame();
    EXPECT_TRUE(e.particles().empty());
    // A bullet's stride in one frame: ten metres, twenty particles, evenly along it.
    e.transform().set_position({0.0f, 0.0f, 15.0f});
    runner.frame();
    ASSERT_EQ(e.particles().size(), 20u);
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_NEAR(e.particles()[i].position.z, 5.0f + 0.5f * static_cast<float>(i + 1), 1e-3f);
        // The earliest laid is the oldest; as a ribbon each reaches back to the one before.
        if (i > 0) {
            EXPECT_GE(e.particles()[i - 1].age, e.particles()[i].age);
        }
        EXPECT_NEAR(e.world_streak(e.particles()[i]).z, -0.5f, 1e-4f);
    }
    // Standing still, the stream owes nothing; per second it does.
    runner.frame();
    EXPECT_EQ(e.particles().size(), 20u);
    e.rate = 8.0f;
    runner.run_frames(2);
    EXPECT_EQ(e.particles().size(), 22u);
}

TEST_F(Particles, LocalParticlesMoveWithTheEmitterAndWorldOnesStay) {
    for (const bool local : {true, false}) {
        SCOPED_TRACE(local ? "local" : "world");
        ParticleEmitter& e = load([&](ParticleEmitter& made) {
            made.burst = 1;
            made.speed = 0.0f;
            made.lifetime = 10.0f;
            made.local_space = local;
        });
        runner.frame();
        e.transform().set_position({3.0f, 0.0f, 0.0f});
        runner.frame();
        const Vec3 seen = e.world_position(e.particles()[0]);
        EXPECT_NEAR(seen.x, local ? 3.0f : 0.0f, 1e-5f);
    }
}

TEST_F(Particles, DisabledOrDestroyedEmittersLeaveTheSystemAndACloneStartsAfresh) {
    ParticleEmitter& e = load([](ParticleEmitter& made) {
        made.burst = 5;
        made.lifetime = 10.0f;
    });
    runner.frame();
    ASSERT_EQ(e.particles().size(), 5u);
    Object& copy = world.instantiate(e.object());
    ParticleEmitter& twin = *copy.get_component<ParticleEmitter>();
    EXPECT_TRUE(twin.particles().empty()) << "a copy takes the settings, never the particles";
    runner.frame();
    EXPECT_EQ(twin.particles().size(), 5u);
    EXPECT_EQ(system().emitters().size(), 2u);

    e.set_enabled(false);
    EXPECT_TRUE(e.particles().empty());
    world.destroy(copy);
    runner.run_frames(2);
    EXPECT_TRUE(system().emitters().empty());
    EXPECT_EQ(system().live_particles(), 0);
}

namespace {
std::vector<Vec3> run_of(std::uint32_t seed) {
    engine::World world(seed);
    world.add_system(std::make_unique<engine::ParticleSystem>());
    engine::HeadlessRunner runner(world, step);
    ParticleEmitter* e = nullptr;
    world.load_scene_now("particles", [&](engine::Scene& s) {
        e = &s.create_object("Emitter").add_component<ParticleEmitter>();
        e->burst = 8;
        e->rate = 16.0f;
        e->speed = 3.0f;
        e->speed_spread = 0.5f;
        e->radius = 0.2f;
        e->lifetime = 2.0f;
        e->lifetime_spread = 0.5f;
        e->gravity = 0.5f;
    });
    runner.run_frames(6);
    return positions(*e);
}
}  // namespace

TEST(ParticleRuns, TheSameSeedGivesTheSameParticlesAndAnotherSeedOthers) {
    const auto first = run_of(7);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, run_of(7));
    EXPECT_NE(first, run_of(8));
}
