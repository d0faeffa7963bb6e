#pragma once
// The limbs an animation controller's IK pass can pin to a point: the hands
// that hold the rifle and the hands of a posed body.

namespace engine {

enum class AvatarGoal { left_hand, right_hand };

}  // namespace engine
