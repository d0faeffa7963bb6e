// Hit zones and impact effects: the head and body damage rules, the zone
// number and the launch distance handed to the body, the impact sound and
// decay effect, the small companions of the hit zones, and what each surface
// of the game leaves where a bullet strikes it (the valley's ground, trunks
// and rocks, and the animals).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runner/headless_runner.h"
#include "game/actors/DamageManager.h"
#include "game/actors/Hit_Body.h"
#include "game/actors/Hit_Head.h"
#include "game/actors/Hit_Normal.h"
#include "game/actors/ScoreManager.h"
#include "game/bullet/AS_Bullet.h"
#include "game/bullet/AS_RagdollReplace.h"
#include "game/bullet/AS_SoundOnHit.h"
#include "game/bullet/AS_rotation.h"
#include "game/bullet/CollisionDetection.h"
#include "content/valley.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "game/rifle/HitMarker.h"
#include "game/scenes/game_world.h"
#include "game/scenes/impact_effects.h"
#include "game/scenes/valley_hit_zones.h"

namespace {

using engine::Object;
using engine::Vec3;

// The distance must be strictly below the tolerance. It is used for positions and for directions
// of length one alike.
bool near(Vec3 a, Vec3 b, float tolerance = 1e-4f) { return engine::math::distance(a, b) < tolerance; }

// A silent clip with a name to recognise it by and enough samples to have a length.
std::shared_ptr<const engine::AudioClip> thud() {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "thud";
    clip->samples.assign(44100, 0);
    return clip;
}

// A bare world prepared for the game before a scene is loaded, stepped in fixed frames of 1/60
// second. Tests build a small scene through load, then either call OnHit by hand or let frames
// run.
struct Zones : ::testing::Test {
    engine::World world;
    // Declared after the world, because members are built in that order and the runner is given
    // the world.
    engine::HeadlessRunner runner{world, 1.0f / 60.0f};

    Zones() { game::prepare_world(world); }

    // The frame after the load lets the new components start before a test looks at them.
    // References into the scene must be taken again after each load.
    void load(const std::function<void(engine::Scene&)>& build) {
        world.load_scene_now("Zones", build);
        runner.frame();
    }

    // A bullet that is only handed to OnHit: its object stays inactive, so it never launches.
    static AS_Bullet& still_bullet(engine::Scene& scene, Vec3 at, Vec3 launched_from, int damage) {
        Object& o = scene.create_object("Shot");
        o.set_active(false);
        o.transform().set_position(at);
        auto& bullet = o.add_component<AS_Bullet>();
        bullet.Damage = damage;
        // The launch point is filled in by hand, since this bullet does not go through a launch.
        // The zones measure their distance from it.
        bullet.pointShoot = launched_from;
        return bullet;
    }

    // Builds what a ray would report for a bullet flying along +z: the normal points back at it.
    // The collider is null if the zone has none.
    static engine::RaycastHit hit_on(Object& zone, Vec3 point) {
        engine::RaycastHit hit;
        hit.point = point;
        hit.normal = {0.0f, 0.0f, -1.0f};
        hit.collider = zone.get_component<engine::Collider>();
        hit.object = zone;
        return hit;
    }

    // The inactive bullet object is not found by name.
    engine::Handle<AS_Bullet> shot;
    // A scene built by load must have set shot first; the handle is followed without a check.
    AS_Bullet& bullet() { return *shot; }
};

TEST_F(Zones, HeadAndBodyDealTheirDamageWithTheirZoneNumberAndTheLaunchDistance) {
    // One hit on a head or a body, with what it must take from hp and add to the score.
    struct Case {
        bool head;
        float mult;
        int bullet_damage;
        // A head multiplies the bullet's damage and cuts the result to a whole number: 10 * 3 =
        // 30, and 3 * 2.5 = 7.5 gives 7. A body deals its DamageMult whatever the bullet carries:
        // 1 for a bullet of 10, and 100 for a bullet of 7.
        int dealt;
        // Score 10 times the distance bonus 4 gives 40 for the body, and five times that, 200, for
        // the head.
        int tally;
    };
    // The hit is 30 units from the launch point: distance bonus 4; Score 10, five times for zone 2.
    for (const Case c : {Case{true, 3.0f, 10, 30, 200}, Case{false, 1.0f, 10, 1, 40}, Case{true, 2.5f, 3, 7, 200},
                         Case{false, 100.0f, 7, 100, 40}}) {
        SCOPED_TRACE(std::string(c.head ? "head" : "body") + " x" + std::to_string(c.mult));
        load([&](engine::Scene& scene) {
            scene.create_object("Tally").add_component<ScoreManager>();
            Object& root = scene.create_object("Dino");
            auto& body = root.add_component<DamageManager>();
            // The hp equals the damage expected, so a hit that dealt one point less would leave
            // the body alive with 1.
            body.hp = c.dealt;
            // Three entries, so that index 2, the head's zone number, exists when the hit kills.
            for (int i = 0; i < 3; ++i) body.deadbody.emplace_back(scene.create_object("Dead", &root));
            Object& zone = scene.create_object("Zone", &root);
            // The head's multiplier can be a fraction such as 2.5, while the body's is a whole
            // number, hence the cast.
            if (c.head)
                zone.add_component<Hit_Head>().DamageMult = c.mult;
            else
                zone.add_component<Hit_Body>().DamageMult = static_cast<int>(c.mult);
            // The bullet has flown on past the body: the distance counts from the launch.
            shot = still_bullet(scene, {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, -30.0f}, c.bullet_damage);
        });
        Object& zone = *world.find("Zone");
        // OnHit is called through the base type, so the same line serves both kinds of zone.
        zone.get_component<AS_BulletHiter>()->OnHit(hit_on(zone, {0.0f, 0.0f, 0.0f}), bullet());
        const DamageManager& body = *world.find("Dino")->get_component<DamageManager>();
        EXPECT_EQ(body.hp, 0);
        EXPECT_TRUE(body.isDead);
        // From the launch at z = -30 to the hit at z = 0 is 30. Measured from where the bullet is
        // now, z = 10, it would be 10.
        EXPECT_FLOAT_EQ(body.distancedamage, 30.0f);
        EXPECT_EQ(world.find_first<ScoreManager>()->Score, c.tally);
    }
}

// The same check for whichever zone type is given. An ASSERT that fails here leaves this function
// alone, so the caller still goes on to the next kind.
template <class Zone>
void spawns_sound_and_decay(Zones& t, const char* kind) {
    SCOPED_TRACE(kind);
    t.load([&t](engine::Scene& scene) {
        // Made among the templates and not in the scene, so the effect looked for below is the
        // copy, whose name ends in "(Clone)".
        Object& decay = scene.world().templates().create_object("Decay");
        Object& zone = scene.create_object("Zone");
        // Added here because Hit_Normal does not bring a collider, and hit_on takes one from the
        // zone.
        zone.add_component<engine::SphereCollider>();
        auto& z = zone.add_component<Zone>();
        z.DecayFX = decay;
        z.DecayDuration = 1.0f;
        z.Sounds = {thud()};
        t.shot = Zones::still_bullet(scene, {0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, -50.0f}, 10);
    });
    Object& zone = *t.world.find("Zone");
    const Vec3 point{0.0f, 1.0f, 0.0f};
    zone.get_component<AS_BulletHiter>()->OnHit(Zones::hit_on(zone, point), t.bullet());

    // No frame has run since OnHit, so the sound and the effect must have been made within that
    // call.
    Object* sound = t.world.find("SoundHit");
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(near(sound->transform().position(), point));
    ASSERT_NE(sound->get_component<AS_SoundOnHit>(), nullptr);
    EXPECT_EQ(sound->get_component<AS_SoundOnHit>()->Sounds.size(), 1u);
    Object* decay = t.world.find("Decay(Clone)");
    ASSERT_NE(decay, nullptr);
    EXPECT_TRUE(near(decay->transform().position(), point));
    // The bullet object is not turned, so its forward is (0, 0, 1). Lowered by 0.2 this gives (0,
    // -0.2, 1), then brought to length one.
    EXPECT_TRUE(near(decay->transform().forward(), engine::math::normalized({0.0f, -0.2f, 1.0f})));

    // 1.1 seconds is just past the DecayDuration of 1, so the effect is gone while the sound still
    // lives; after 3.1 seconds in total the sound object is gone too.
    t.runner.run_seconds(1.1);
    EXPECT_EQ(t.world.find("Decay(Clone)"), nullptr);
    EXPECT_NE(t.world.find("SoundHit"), nullptr);
    t.runner.run_seconds(2.0);
    EXPECT_EQ(t.world.find("SoundHit"), nullptr);
}

// The helper's scene has no DamageManager, so these hits find no body to hurt and must still leave
// their sound and effect.
TEST_F(Zones, EveryZoneHitPlaysTheImpactSoundAndLeavesTheDecayEffectEvenWithoutABody) {
    spawns_sound_and_decay<Hit_Head>(*this, "head");
    spawns_sound_and_decay<Hit_Body>(*this, "body");
    spawns_sound_and_decay<Hit_Normal>(*this, "plain surface");
}

TEST_F(Zones, TheImpactSoundFollowsTheTimeScaleButNeverGoesBelowHalfPitch) {
    load([](engine::Scene&) {});
    // Slowed before the sound object exists, so its first frame already runs at this scale.
    world.clock().set_time_scale(0.05f);
    Object& sound = world.scene().create_object("SoundHit");
    sound.add_component<AS_SoundOnHit>().Sounds = {thud()};
    runner.frame();
    auto& source = *sound.get_component<engine::AudioSource>();
    // The pitch would be 0.05 at this time scale; the lower limit lifts it to 0.5.
    EXPECT_FLOAT_EQ(source.pitch, 0.5f);
    EXPECT_EQ(source.one_shots_playing(), 1);
    world.clock().set_time_scale(1.0f);
    runner.frame();
    // The pitch is set again as frames pass, not just at the start, so a sound already playing
    // follows the clock back to normal.
    EXPECT_FLOAT_EQ(source.pitch, 1.0f);

    Object& silent = world.scene().create_object("Silent");
    // With no sounds to choose from, the component still brings its AudioSource but leaves it
    // alone: the pitch stays 1, where following a scale of 0.2 would have made it 0.5.
    auto& quiet = silent.add_component<AS_SoundOnHit>();
    ASSERT_NE(silent.get_component<engine::AudioSource>(), nullptr);
    world.clock().set_time_scale(0.2f);
    runner.run_frames(2);
    EXPECT_FLOAT_EQ(silent.get_component<engine::AudioSource>()->pitch, 1.0f);
    EXPECT_EQ(silent.get_component<engine::AudioSource>()->one_shots_playing(), 0);
    EXPECT_TRUE(quiet.Sounds.empty());
}

TEST_F(Zones, ZonesTakeTheirBodyFromTheTopmostAncestorAndHeadAndBodyBringACapsule) {
    load([](engine::Scene& scene) {
        Object& root = scene.create_object("Dino");
        root.add_component<DamageManager>();
        Object& neck = scene.create_object("Neck", &root);
        // The head hangs below the neck, so its direct parent is not the body. Looking one level
        // up would find the neck, which has no DamageManager.
        scene.create_object("Head", &neck).add_component<Hit_Head>();
        scene.create_object("Body", &root).add_component<Hit_Body>();
        scene.create_object("Tail", &root).add_component<Hit_Normal>();
        scene.create_object("Ragdoll", &neck).add_component<AS_RagdollReplace>();
    });
    Object& root = *world.find("Dino");
    const auto& head = *world.find("Head")->get_component<Hit_Head>();
    const auto& body = *world.find("Body")->get_component<Hit_Body>();
    EXPECT_EQ(head.RootObject.get(), &root);
    EXPECT_EQ(head.damageManage.get(), root.get_component<DamageManager>());
    EXPECT_EQ(body.damageManage.get(), root.get_component<DamageManager>());
    EXPECT_EQ(head.Suffix, 2);
    EXPECT_FLOAT_EQ(head.DamageMult, 3.0f);
    // Counting shows that the zone added one capsule and not a second.
    EXPECT_EQ(world.find("Head")->get_components<engine::CapsuleCollider>().size(), 1u);
    EXPECT_EQ(world.find("Body")->get_components<engine::CapsuleCollider>().size(), 1u);
    // A plain zone does not bring a collider: the object it is put on must have its own for a
    // bullet to strike it.
    EXPECT_EQ(world.find("Tail")->get_component<engine::Collider>(), nullptr);
    EXPECT_EQ(world.find("Tail")->get_component<Hit_Normal>()->RootObject.get(), &root);
    EXPECT_EQ(world.find("Ragdoll")->get_component<AS_RagdollReplace>()->LootAtObject.get(), &root);
}

TEST_F(Zones, RotationTurnsByItsSpeedEveryFrameWhateverTheFrameTime) {
    load([](engine::Scene& scene) {
        scene.create_object("Fan").add_component<AS_rotation>().Speed = {0.0f, 10.0f, 0.0f};
    });
    const engine::Transform& fan = world.find("Fan")->transform();
    // Read after load has already run a frame, so the turn of that frame is not counted.
    const float before = fan.euler_angles().y;
    world.clock().set_time_scale(0.25f);
    runner.run_frames(3);
    // Three frames of 10 degrees make 30. Scaled by frame time and the quarter time scale, the
    // turn would be only 3 * 10 / 240 = 0.125 degrees. delta_angle takes the shortest way round,
    // so passing 360 would do no harm.
    EXPECT_NEAR(engine::math::delta_angle(before, fan.euler_angles().y), 30.0f, 1e-3f);
}

TEST_F(Zones, TheDebugTriggerLogsOnlyAnObjectNamedAsBullet) {
    for (const char* name : {"AS_Bullet", "Rock"}) {
        SCOPED_TRACE(name);
        load([&](engine::Scene& scene) {
            Object& trigger = scene.create_object("Trigger");
            trigger.transform().set_position({0.0f, 0.0f, 5.0f});
            trigger.add_component<engine::BoxCollider>().is_trigger = true;
            trigger.add_component<CollisionDetection>();
            Object& mover = scene.create_object(name);
            mover.add_component<engine::SphereCollider>().radius = 0.2f;
            auto& body = mover.add_component<engine::Rigidbody>();
            // Without gravity the mover flies straight along z. At 20 units a second it covers 10
            // in the half second, which carries it into the trigger at z = 5.
            body.use_gravity = false;
            body.set_velocity({0.0f, 0.0f, 20.0f});
        });
        engine::LogCapture log;
        runner.run_seconds(0.5);
        // Exactly one line is expected for the bullet, so staying inside the trigger for several
        // frames must not log again.
        EXPECT_EQ(log.count("AS_Bullet ye bullets pakarli"), std::string(name) == "AS_Bullet" ? 1u : 0u);
    }
}

// --- what each surface leaves -------------------------------------------------------

TEST_F(Zones, EachSurfaceLeavesItsOwnEffectsAndSoundWhereTheBulletStrikes) {
    // The names of the templates and the clip that a surface must leave behind, and whether the
    // scope's hit marker shows. Of the four surfaces, flesh alone shows it.
    struct Case {
        game::Surface surface;
        const char* effect;
        const char* decay;
        const char* sound;
        bool marks_the_scope;
    };
    const game::SceneContent content{.landscape = false, .models = true, .sounds = true};
    // Kept among the templates, so it outlasts the loads in the loop and one bullet serves all
    // four cases.
    Object& shot_template = world.templates().create_object("Shot");
    shot_template.add_component<engine::Rigidbody>().use_gravity = false;
    shot_template.add_component<AS_Bullet>();
    for (const Case c : {Case{game::Surface::ground, "DirtImpact", "DirtPuff", "impact_dirt", false},
                         Case{game::Surface::wood, "WoodImpact", "WoodPuff", "impact_wood", false},
                         Case{game::Surface::rock, "RockImpact", "StonePuff", "impact_rock", false},
                         Case{game::Surface::flesh, "BloodImpact", "BloodExit", "impact_flesh", true}}) {
        SCOPED_TRACE(c.effect);
        load([&](engine::Scene& scene) {
            Object& root = scene.create_object("Struck");
            root.transform().set_position({0.0f, 0.0f, 10.0f});
            root.add_component<engine::SphereCollider>().radius = 1.0f;
            // Both branches below set this before it is followed. Flesh needs a body for its zone,
            // the other surfaces take a plain zone.
            AS_BulletHiter* zone = nullptr;
            if (c.surface == game::Surface::flesh) {
                auto& body = root.add_component<DamageManager>();
                // This body has no deadbody entries, and the high hp is there to keep the strike
                // from killing it.
                body.hp = 1000;
                zone = &root.add_component<Hit_Body>();
            } else {
                zone = &root.add_component<Hit_Normal>();
            }
            game::give_impact(*zone, game::surface_impact(world, c.surface, content));
            Object& marker = scene.create_object("HitMarker");
            marker.add_component<engine::Image>();
            marker.add_component<HitMarker>();
        });
        // Taken after the load, because each case builds a marker of its own.
        const HitMarker& marker = *world.find_first<HitMarker>();
        // Straight at the sphere: the launch's first ray strikes it at (0, 0, 9), facing back.
        world.instantiate(shot_template, Vec3(0.0f), engine::math::identity());
        // The launch, the strike and the first particles all have to happen within this one frame;
        // what follows is checked without another.
        runner.frame();

        const Vec3 point{0.0f, 0.0f, 9.0f};
        Object* effect = world.find(std::string(c.effect) + "(Clone)");
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(near(effect->transform().position(), point, 1e-3f));
        EXPECT_TRUE(near(effect->transform().forward(), {0.0f, 0.0f, -1.0f}, 1e-3f)) << "out of the surface";
        Object* decay = world.find(std::string(c.decay) + "(Clone)");
        ASSERT_NE(decay, nullptr);
        EXPECT_TRUE(near(decay->transform().forward(), engine::math::normalized({0.0f, -0.2f, 1.0f}), 1e-3f))
            << "along the bullet's way";
        Object* sound = world.find("SoundHit");
        ASSERT_NE(sound, nullptr);
        const auto& clips = sound->get_component<AS_SoundOnHit>()->Sounds;
        ASSERT_EQ(clips.size(), 1u);
        // The clip's name tells the surfaces apart, since every one of them leaves a sound object
        // with the same name.
        EXPECT_EQ(clips[0]->name, c.sound);
        // Their particles went out in the frame of the hit.
        int from_effect = 0;
        // The effect may spread its particles over several emitters among its children, so they
        // are added up.
        for (const auto* e : effect->get_components_in_children<engine::ParticleEmitter>())
            from_effect += static_cast<int>(e->particles().size());
        EXPECT_GT(from_effect, 20);
        // More particles live in the world than in the effect alone, which means the decay effect
        // has sent out its own as well.
        EXPECT_GT(engine::ParticleSystem::of(world)->live_particles(), from_effect);
        EXPECT_EQ(marker.Showing(), c.marks_the_scope);

        // The marker goes after a quarter second of real time; the effects after their lifetimes.
        runner.run_seconds(0.3);
        EXPECT_FALSE(marker.Showing());
        // About 3.1 seconds after the hit the impact effect is gone while the decay effect is
        // still there.
        runner.run_seconds(2.8);
        EXPECT_EQ(world.find(std::string(c.effect) + "(Clone)"), nullptr);
        EXPECT_NE(world.find(std::string(c.decay) + "(Clone)"), nullptr);
        // At about 5.1 seconds the decay effect has ended too, so its lifetime lies between these
        // two points.
        runner.run_seconds(2.0);
        EXPECT_EQ(world.find(std::string(c.decay) + "(Clone)"), nullptr);
    }
}

TEST_F(Zones, SceneContentWithoutModelsOrSoundsLeavesThatPartOfAnImpactOut) {
    for (const bool models : {false, true})
        for (const bool sounds : {false, true}) {
            // Models decide about the impact and decay effects together, sounds about the clip
            // alone, so the four combinations must not influence each other.
            const game::SurfaceImpact impact =
                game::surface_impact(world, game::Surface::rock, {.landscape = false, .models = models, .sounds = sounds});
            EXPECT_EQ(static_cast<bool>(impact.particle_hit), models);
            EXPECT_EQ(static_cast<bool>(impact.decay), models);
            EXPECT_EQ(impact.sounds.size(), sounds ? 1u : 0u);
        }
    // The handles themselves are compared, not what they hold: two requests for one surface must
    // give the same template, so a change to it would reach every zone that uses it.
    EXPECT_EQ(game::surface_impact(world, game::Surface::rock, {}).particle_hit,
              game::surface_impact(world, game::Surface::rock, {}).particle_hit)
        << "a template is built once per world";
}

TEST_F(Zones, TheValleysGroundTrunksAndBouldersReactEachAsItsSurfaceAndNothingElseDoes) {
    const game::SceneContent content{.landscape = true, .models = true, .sounds = false};
    // The effects are made before the valley is loaded, since the zones are given them while the
    // scene is being built.
    const game::ValleySurfaces surfaces = game::valley_surfaces(world, content);
    // Declared outside the builder, so that the ground, props and placements can still be reached
    // once the load is done.
    content::ValleyBuild valley;
    load([&](engine::Scene& scene) {
        valley = content::build_valley(scene, nullptr, 7919u);
        game::add_valley_hit_zones(valley, surfaces);
    });
    const auto* ground = valley.ground->get_component<Hit_Normal>();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->ParticleHit, surfaces.ground.particle_hit);
    // The ground has no body above it and is its own root, as is each prop below.
    EXPECT_EQ(ground->RootObject.get(), valley.ground);
    int trunks = 0, boulders = 0;
    // Placements and props run side by side: child i of the props stands for placement i, which is
    // the way to learn its kind.
    const auto& placements = valley.assets->placements;
    for (int i = 0; i < valley.props->child_count(); ++i) {
        const Object& prop = valley.props->child(i);
        const auto* zone = prop.get_component<Hit_Normal>();
        // Checked in both directions: a prop with a collider must react to a bullet, and one
        // without must carry no zone.
        EXPECT_EQ(zone != nullptr, prop.get_component<engine::Collider>() != nullptr) << prop.name();
        if (!zone) continue;
        EXPECT_EQ(zone->RootObject.get(), &prop);
        if (placements[static_cast<std::size_t>(i)].kind == content::PropKind::rock) {
            EXPECT_EQ(zone->ParticleHit, surfaces.rock.particle_hit);
            ++boulders;
        } else {
            EXPECT_EQ(zone->ParticleHit, surfaces.wood.particle_hit);
            ++trunks;
        }
    }
    // Had the valley come out empty, the loop would have passed without checking a single prop;
    // these counts rule that out.
    EXPECT_GT(trunks, 10);
    EXPECT_GT(boulders, 0);
}

}  // namespace
