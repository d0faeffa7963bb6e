#pragma once
// The animator of a body or an animated overlay: named states with lengths,
// named bool parameters whose values move it between states, a playback speed,
// and an IK pass in which the game's components pin hands, aim the head and
// override bone rotations. Each frame the animation system advances it with
// scaled time, writes the current state's pose, runs the IK pass, then applies
// what the pass asked for; bones the IK moved are put back before the next
// frame's pose, so IK never builds up and a goal left unset lets the animation
// show again. A disabled controller freezes: no time passes and the pose is
// left as it is.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/avatar_goal.h"
#include "engine/animation/ik_goals.h"
#include "engine/core/component.h"

namespace engine {

// Writes a state's pose on the bones under `root` for `phase`, the state's
// normalised time within one cycle (0...1).
using StatePose = std::function<void(Object& root, float phase)>;

struct AnimatorState {
    std::string name;
    float length = 1.0f;
    bool loop = true;
    StatePose pose;
};

// Names of the bones the IK pass moves for hand and look-at goals; a body
// without them keeps the goals readable and moves nothing.
struct IkBoneNames {
    std::string left_hand = "LeftHand";
    std::string right_hand = "RightHand";
    std::string head = "Head";
};

class AnimationController : public Component {
    ENGINE_COMPONENT(AnimationController)
public:
    // The "any state" source of a transition.
    static constexpr std::string_view any_state = "*";

    AnimationController() = default;
    // A copy takes the states, transitions, parameters and playback; it is
    // never in the middle of an IK pass.
    AnimationController(const AnimationController& other);

    // Scales the frame's time; 0 holds the state where it is (its pose is
    // still written). Time never runs back past a state's start.
    float speed = 1.0f;
    IkBoneNames ik_bones;

    // Parameters exist once set; one never set reads false.
    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name) const;

    // Lengths below a tenth of a millisecond are raised to it. The first state
    // added is the one the controller starts in. Adding a name again replaces it.
    void add_state(std::string name, float length_seconds = 1.0f, bool loop = true, StatePose pose = {});
    bool has_state(std::string_view name) const;
    // Checked every frame, in the order added; the first whose source is the
    // current state (or any_state) and whose parameter has `value` enters
    // `to_state` from its start. A transition into the current state does nothing.
    void add_transition(std::string from_state, std::string to_state, std::string parameter, bool value);

    // Enters the state from time 0, also when it is the current one. An
    // unknown name warns once per name and keeps the current state.
    void play(std::string_view state);
    // Empty until a state is added.
    const std::string& current_state() const;
    float state_time() const { return state_time_; }
    // Time over length: a looping state keeps growing past 1 with each lap;
    // one that does not loop stops at 1 and holds its last pose.
    float normalized_time() const;

    // One frame of `delta` scaled seconds: transitions, time, pose, IK pass,
    // IK results. The animation system calls it; tests may call it directly.
    void advance(float delta);

    // Goals for the IK pass. Set them from on_animator_ik in every pass that
    // wants them: the weights and bone overrides of the previous pass are
    // cleared when a pass begins, and setting them outside a pass warns once
    // and is ignored. Weights are clamped to 0...1.
    void set_ik_position(AvatarGoal goal, Vec3 world_position);
    void set_ik_position_weight(AvatarGoal goal, float weight);
    void set_ik_rotation(AvatarGoal goal, Quat world_rotation);
    void set_ik_rotation_weight(AvatarGoal goal, float weight);
    void set_look_at_position(Vec3 world_position);
    void set_look_at_weight(float weight);
    // Replaces the named bone's animated local rotation for this frame.
    void set_bone_local_rotation(std::string bone_name, Quat local_rotation);

    Vec3 ik_position(AvatarGoal goal) const { return goals_.hand(goal).position; }
    float ik_position_weight(AvatarGoal goal) const { return goals_.hand(goal).position_weight; }
    Quat ik_rotation(AvatarGoal goal) const { return goals_.hand(goal).rotation; }
    float ik_rotation_weight(AvatarGoal goal) const { return goals_.hand(goal).rotation_weight; }
    Vec3 look_at_position() const { return goals_.look_at_position; }
    float look_at_weight() const { return goals_.look_at_weight; }

private:
    struct Transition {
        std::string from;
        std::string to;
        std::string parameter;
        bool value;
    };

    void on_enable() override;
    void on_disable() override;

    const AnimatorState* find_state(std::string_view name) const;
    const AnimatorState* current() const { return find_state(current_); }
    void enter(const AnimatorState& state);
    void warn_once(const std::string& key, const std::string& text);
    bool accept_ik_call(const char* operation);
    void follow_transitions();
    void apply_pose(const AnimatorState& state);
    void run_ik_pass();
    void apply_ik();
    // Keeps a bone's pre-IK placement (once per pass) so the next frame can put it back.
    Transform& moved_by_ik(Object& bone);
    void restore_ik_moved_bones();

    std::vector<AnimatorState> states_;
    std::vector<Transition> transitions_;
    std::map<std::string, bool, std::less<>> bools_;
    std::string current_;
    float state_time_ = 0.0f;
    IkGoals goals_;
    // Bones the last IK pass moved, with where they were before it: IK sits on
    // top of the animation and never builds up from frame to frame.
    struct MovedBone {
        Handle<Object> bone;
        Vec3 local_position;
        Quat local_rotation;
    };
    std::vector<MovedBone> ik_moved_;
    std::set<std::string, std::less<>> warned_;
    bool in_ik_pass_ = false;
};

}  // namespace engine
