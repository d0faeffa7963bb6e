#pragma once
// What the game asks of a body in one IK pass: where the hands should be and
// how strongly, where the head looks, and bones whose animated local rotation
// is replaced. Weights and bone overrides hold for the pass they are set in;
// positions and rotations keep their last values so they can be read back.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/avatar_goal.h"
#include "engine/math/math.h"

namespace engine {

struct IkGoal {
    Vec3 position{0.0f};
    Quat rotation = math::identity();
    float position_weight = 0.0f;
    float rotation_weight = 0.0f;
};

struct IkGoals {
    std::array<IkGoal, 2> hands{};
    Vec3 look_at_position{0.0f};
    float look_at_weight = 0.0f;
    // In the order set; setting a bone again replaces its rotation.
    std::vector<std::pair<std::string, Quat>> bone_rotations;

    IkGoal& hand(AvatarGoal goal) { return hands[static_cast<std::size_t>(goal)]; }
    const IkGoal& hand(AvatarGoal goal) const { return hands[static_cast<std::size_t>(goal)]; }

    void begin_pass() {
        for (IkGoal& h : hands) h.position_weight = h.rotation_weight = 0.0f;
        look_at_weight = 0.0f;
        bone_rotations.clear();
    }
};

}  // namespace engine
