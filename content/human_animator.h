#pragma once
// A person's animation controller: one state per pose, named as the pose,
// and a bool parameter of the same name for each. The game's actors only set
// bools (the enemy soldier's starting pose, "lookingAround" when alerted,
// "idleshooting" when it fires, "policeShoot", "RunNow"...): setting one
// enters its state from whichever state is showing, when it ranks above the
// current one; clearing the current state's bool falls back through "idle"
// to the highest-ranked bool still set, so a state played by name without
// its bool lasts a frame. "death" ranks first and has no way out, whether
// entered by its bool or played by name.
//
// Each state's pose eases in from where the bones were over a fifth of a
// second (a little every frame while the controller's speed holds time
// still), so switching poses never snaps.

#include <array>
#include <memory>

#include "content/human_poses.h"
#include "content/human_rig.h"
#include "engine/animation/animation_controller.h"

namespace content {

// The poses from the one that wins over all others ("death") down to the
// state the controller starts in ("idle").
const std::array<HumanPose, human_pose_count>& human_pose_ranking();

// Adds every pose's state, its bool parameter (false) and the transitions
// to `controller`, which belongs on the body's root; "idle" is the state it
// starts in. The states find the bones by name under the controller's own
// object, so a cloned body poses its own bones.
void add_human_states(engine::AnimationController& controller, std::shared_ptr<const HumanRig> rig);

// Makes the state of `state` show the cycle of `shown` instead, keeping its
// name, bool and rank: a body whose controller calls its walk by another
// pose's name (a criminal among the walkers strolls where its bool says
// "forwardRun").
void show_pose_as(engine::AnimationController& controller, std::shared_ptr<const HumanRig> rig, HumanPose state,
                  HumanPose shown);

// Writes `posture` on the bones under `root`, blended in by `weight` (0...1).
void apply_human_posture(engine::Object& root, const HumanRig& rig, const HumanPosture& posture, float weight);

}  // namespace content
