// The aim helpers: hands pinned in the IK pass, facing a target on chosen
// axes, and moving under another object at start.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/animation/animation_system.h"
#include "engine/core/world.h"
#include "engine/runner/headless_runner.h"
#include "game/rifle/IK_Snap1.h"
#include "game/rifle/LookTargetSeperateAxis.h"
#include "game/rifle/MakeChildOf.h"

namespace {

using engine::AvatarGoal;
using engine::Object;
using engine::Vec3;

// Compares each component on its own, so a failure shows which axis is off.
void expect_near(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A body with two hand bones and a spine, animated by a controller, and two
// grip points on the rifle it holds.
struct Snap : ::testing::Test {
    // The runner is built on the world, so the world is declared first and destroyed last.
    engine::World world;
    engine::HeadlessRunner runner{world, 0.02f};
    engine::AnimationController* anim = nullptr;
    IK_Snap1* snap = nullptr;
    Object* left_hand = nullptr;
    Object* right_hand = nullptr;
    Object* spine = nullptr;
    const Vec3 left_grip{0.3f, 1.2f, 0.5f};
    const Vec3 right_grip{-0.2f, 1.1f, 0.8f};
    const engine::Quat bent = engine::math::euler(0.0f, 25.0f, 0.0f);

    // Builds the scene but leaves useIK and the hand and spine switches at their defaults, so each
    // test turns on just what it needs.
    void SetUp() override {
        world.add_system(std::make_unique<engine::AnimationSystem>());
        world.load_scene_now("snap", [&](engine::Scene& s) {
            Object& body = s.create_object("Soldier");
            anim = &body.add_component<engine::AnimationController>();
            anim->add_state("idle", 1.0f);
            // Both hands hang under the spine, so bending it moves them too. A pinned hand must
            // still end up on its grip in world space.
            spine = &s.create_object("Spine", &body);
            left_hand = &s.create_object("LeftHand", spine);
            left_hand->transform().set_local_position({0.4f, 1.0f, 0.0f});
            right_hand = &s.create_object("RightHand", spine);
            right_hand->transform().set_local_position({-0.4f, 1.0f, 0.0f});
            snap = &body.add_component<IK_Snap1>();
            snap->StratureLeftPoint = s.create_object("LeftGrip").handle();
            snap->StratureLeftPoint->transform().set_position(left_grip);
            snap->StratureRightPoint = s.create_object("RightGrip").handle();
            snap->StratureRightPoint->transform().set_position(right_grip);
            // The spine is given by name, so this text has to match the object created above.
            snap->spnie = "Spine";
            snap->SpineRot = bent;
        });
    }
};

TEST_F(Snap, PinsTheChosenHandsAndBendsTheSpineInTheIkPass) {
    snap->useIK = true;
    snap->leftHandIK = true;
    snap->rightHandIK = true;
    snap->MoveSpine = true;
    // The left weight is left at its default, which the check below shows to be 1, so the two
    // hands prove that each uses its own weight.
    snap->righthandIKWeight = 0.5f;
    runner.frame();
    // The fixture never sets this field; the component finds the controller on its own object.
    EXPECT_EQ(snap->anim.get(), anim);
    EXPECT_FLOAT_EQ(anim->ik_position_weight(AvatarGoal::left_hand), 1.0f);
    EXPECT_FLOAT_EQ(anim->ik_position_weight(AvatarGoal::right_hand), 0.5f);
    expect_near(anim->ik_position(AvatarGoal::left_hand), left_grip);
    expect_near(anim->ik_position(AvatarGoal::right_hand), right_grip);
    // At full weight the bone lands exactly on the grip. The right hand has only half weight, so
    // just its goal is checked, not the bone.
    expect_near(left_hand->transform().position(), left_grip);
    EXPECT_NEAR(engine::math::angle(spine->transform().local_rotation(), bent), 0.0f, 1e-2);
    // Only positions are pinned; the hands keep their animated rotation.
    EXPECT_EQ(anim->ik_rotation_weight(AvatarGoal::left_hand), 0.0f);

    // The goals follow the grip as it moves.
    snap->StratureLeftPoint->transform().set_position(left_grip + Vec3(0.0f, 0.1f, 0.0f));
    runner.frame();
    expect_near(anim->ik_position(AvatarGoal::left_hand), left_grip + Vec3(0.0f, 0.1f, 0.0f));
}

TEST_F(Snap, OnlyTheSwitchedOnPartsAreSet) {
    snap->useIK = true;
    snap->leftHandIK = true;
    // The right grip is set up as well, so only its switch keeps the right hand out of the pass.
    runner.frame();
    EXPECT_FLOAT_EQ(anim->ik_position_weight(AvatarGoal::left_hand), 1.0f);
    EXPECT_EQ(anim->ik_position_weight(AvatarGoal::right_hand), 0.0f);
    expect_near(right_hand->transform().local_position(), {-0.4f, 1.0f, 0.0f});
    EXPECT_EQ(spine->transform().local_rotation(), engine::math::identity());
}

TEST_F(Snap, WithTheMasterSwitchOffTheAnimationIsLeftUntouched) {
    snap->leftHandIK = true;
    snap->rightHandIK = true;
    snap->MoveSpine = true;
    // useIK stays at its default here. Every other switch is on, which shows that none of them
    // acts without it.
    runner.run_frames(3);
    EXPECT_EQ(anim->ik_position_weight(AvatarGoal::left_hand), 0.0f);
    EXPECT_EQ(anim->ik_position_weight(AvatarGoal::right_hand), 0.0f);
    expect_near(left_hand->transform().local_position(), {0.4f, 1.0f, 0.0f});
    EXPECT_EQ(spine->transform().local_rotation(), engine::math::identity());
}

TEST(LookTargetSeperateAxis, FacesTheTargetOnTheChosenAxesOnly) {
    const Vec3 at{2.0f, 1.0f, 0.0f};
    const Vec3 target{10.0f, 7.0f, 20.0f};
    struct Case {
        bool x, y, z;
        Vec3 faced;  // the point the object ends up facing
    };
    // An axis that is not chosen counts as 0 in world space, not as the object's own coordinate.
    // With x and z chosen, the point is (10, 0, 20), so from (2, 1, 0) the object looks along (8,
    // -1, 20) and tilts slightly down.
    const std::vector<Case> cases{
        {true, true, true, target},
        {true, false, true, {10.0f, 0.0f, 20.0f}},
        {false, true, false, {0.0f, 7.0f, 0.0f}},  // on the world's vertical axis, not above the object
        {false, false, true, {0.0f, 0.0f, 20.0f}},
        {true, false, false, {10.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << c.y << c.z);
        engine::World world;
        engine::HeadlessRunner runner{world, 0.02f};
        LookTargetSeperateAxis* looker = nullptr;
        world.load_scene_now("look", [&](engine::Scene& s) {
            Object& aim = s.create_object("Target");
            aim.transform().set_position(target);
            Object& self = s.create_object("Turret");
            self.transform().set_position(at);
            looker = &self.add_component<LookTargetSeperateAxis>();
            looker->Target = aim;
            looker->Look_X = c.x;
            looker->Look_Y = c.y;
            looker->Look_Z = c.z;
        });
        runner.frame();
        // Only the forward direction is compared, and both sides have length 1, so the distance to
        // the point plays no part.
        expect_near(looker->transform().forward(), engine::math::normalized(c.faced - at));
    }
}

TEST(LookTargetSeperateAxis, WithNoAxisChosenTheObjectKeepsItsRotation) {
    engine::World world;
    engine::HeadlessRunner runner{world, 0.02f};
    Object* self = nullptr;
    const engine::Quat start = engine::math::euler(0.0f, 45.0f, 0.0f);
    world.load_scene_now("look", [&](engine::Scene& s) {
        Object& aim = s.create_object("Target");
        aim.transform().set_position({5.0f, 5.0f, 5.0f});
        self = &s.create_object("Turret");
        self->transform().set_rotation(start);
        // A target is set, so it is the missing axes that stop the turn. Counting all three as 0
        // would otherwise make the object face the world's origin.
        self->add_component<LookTargetSeperateAxis>().Target = aim;
    });
    runner.run_frames(3);
    EXPECT_NEAR(engine::math::angle(self->transform().rotation(), start), 0.0f, 1e-3);
}

TEST(MakeChildOf, MovesUnderTheGivenObjectOrToTheTopKeepingItsWorldPlacement) {
    engine::World world;
    engine::HeadlessRunner runner{world, 0.02f};
    Object* holder = nullptr;
    Object* adopted = nullptr;
    Object* freed = nullptr;
    world.load_scene_now("parents", [&](engine::Scene& s) {
        holder = &s.create_object("Hand");
        holder->transform().set_position({1.0f, 2.0f, 3.0f});
        // The holder is both moved and turned, so a child that merely kept its local values would
        // jump. The rifle's local placement has to be worked out anew for it to stay at (4, 2, 3).
        holder->transform().set_rotation(engine::math::euler(0.0f, 90.0f, 0.0f));
        adopted = &s.create_object("Rifle");
        adopted->transform().set_position({4.0f, 2.0f, 3.0f});
        adopted->add_component<MakeChildOf>().g = *holder;

        Object& crate = s.create_object("Crate");
        crate.transform().set_position({-5.0f, 0.0f, 0.0f});
        freed = &s.create_object("Lid", &crate);
        freed->transform().set_local_position({0.0f, 1.0f, 0.0f});
        // No object is given here, which means the lid leaves its parent and goes to the top of
        // the scene.
        freed->add_component<MakeChildOf>();
    });
    // One frame is enough, as the move happens at start.
    runner.frame();
    EXPECT_EQ(adopted->parent(), holder);
    expect_near(adopted->transform().position(), {4.0f, 2.0f, 3.0f});
    EXPECT_EQ(freed->parent(), nullptr);
    // The crate at (-5, 0, 0) plus the lid's offset (0, 1, 0) gives (-5, 1, 0), which must stay
    // the same once the crate is no longer its parent.
    expect_near(freed->transform().position(), {-5.0f, 1.0f, 0.0f});
}

}  // namespace
