/*
 * Steps a set of named states once a frame and lays IK results over their poses. advance() fixes
 * the order: undo the last IK results, enter at most one new state, move time, write the pose,
 * gather goals from the owner's components, apply them. The current state is held by name and
 * looked up at each use, so replacing a state or growing the list leaves no stale pointer between
 * frames. The IK setters store goals only while the pass flag is up, and apply_ik() then turns
 * those goals into bone movement.
 */
#include "engine/animation/animation_controller.h"

#include <algorithm>
#include <exception>

#include "engine/animation/animation_system.h"
#include "engine/animation/bone_search.h"
#include "engine/animation/cycle_phase.h"
#include "engine/core/error_boundary.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {
constexpr float minimum_length = 1e-4f;
}

// in_ik_pass_ is left out of the list and so takes its default of false. A new member has to be
// added here by hand, or copies start with its default value.
AnimationController::AnimationController(const AnimationController& other)
    : Component(other),
      speed(other.speed),
      ik_bones(other.ik_bones),
      states_(other.states_),
      transitions_(other.transitions_),
      bools_(other.bools_),
      current_(other.current_),
      state_time_(other.state_time_),
      goals_(other.goals_),
      ik_moved_(other.ik_moved_),
      warned_(other.warned_) {}

void AnimationController::on_enable() {
    // Without an animation system in the world the controller is not signed up, and only direct
    // calls to advance() move it.
    if (auto* system = world().system<AnimationSystem>()) system->add(*this);
}

void AnimationController::on_disable() {
    if (auto* system = world().system<AnimationSystem>()) system->remove(*this);
}

void AnimationController::set_bool(std::string_view name, bool value) {
    // The map compares string views directly, so a std::string is built only the first time a name
    // is set.
    if (auto it = bools_.find(name); it != bools_.end()) {
        it->second = value;
    } else {
        bools_.emplace(std::string(name), value);
    }
}

bool AnimationController::get_bool(std::string_view name) const {
    const auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void AnimationController::add_state(std::string name, float length_seconds, bool loop, StatePose pose) {
    AnimatorState state{std::move(name), std::max(length_seconds, minimum_length), loop, std::move(pose)};
    auto it =
        std::find_if(states_.begin(), states_.end(), [&](const AnimatorState& s) { return s.name == state.name; });
    // A replaced state keeps its place in the list. If it is the current one, current_ and
    // state_time_ are untouched, so the new version goes on from the time already reached.
    if (it != states_.end()) {
        *it = std::move(state);
        return;
    }
    // The name has to be copied before the push_back below moves the state away.
    if (states_.empty()) {
        current_ = state.name;
        state_time_ = 0.0f;
    }
    states_.push_back(std::move(state));
}

bool AnimationController::has_state(std::string_view name) const { return find_state(name) != nullptr; }

const AnimatorState* AnimationController::find_state(std::string_view name) const {
    for (const AnimatorState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

void AnimationController::add_transition(std::string from_state, std::string to_state, std::string parameter,
                                         bool value) {
    transitions_.push_back({std::move(from_state), std::move(to_state), std::move(parameter), value});
}

// The prefix in a key keeps a state and a bone of the same name from silencing each other. play()
// and follow_transitions() share the "state:" keys, so a missing state is reported once between
// them.
void AnimationController::warn_once(const std::string& key, const std::string& text) {
    if (warned_.insert(key).second) log::warning(text);
}

void AnimationController::enter(const AnimatorState& state) {
    current_ = state.name;
    state_time_ = 0.0f;
}

void AnimationController::play(std::string_view state) {
    if (const AnimatorState* s = find_state(state)) {
        enter(*s);
        return;
    }
    warn_once("state:" + std::string(state),
              "AnimationController on '" + object().name() + "' has no state '" + std::string(state) + "'");
}

const std::string& AnimationController::current_state() const { return current_; }

// Gives 0 when there is no current state. A looping state of 2 seconds at time 5 gives 2.5: whole
// laps stay in, and apply_pose() sends the value through cycle_phase before the pose gets it.
float AnimationController::normalized_time() const {
    const AnimatorState* s = current();
    return s ? state_time_ / s->length : 0.0f;
}

// Enters one state per call at most, so a chain from A through B to C takes two frames even if
// both parameters are already set. A missing target does not end the search; later transitions
// still get their turn.
void AnimationController::follow_transitions() {
    for (const Transition& t : transitions_) {
        if (t.from != any_state && t.from != current_) continue;
        // Skipping the current state as a target keeps an any_state transition from restarting it
        // every frame while its parameter holds the value. A parameter never set matches a
        // transition that waits for false.
        if (t.to == current_ || get_bool(t.parameter) != t.value) continue;
        if (const AnimatorState* to = find_state(t.to)) {
            enter(*to);
            return;
        }
        warn_once("state:" + t.to, "AnimationController on '" + object().name() + "' has no state '" + t.to +
                                       "' for its transition from '" + t.from + "'");
    }
}

void AnimationController::advance(float delta) {
    if (!enabled()) return;
    // This comes before the pose: one that writes only some bones would otherwise leave last
    // frame's IK on the rest.
    restore_ik_moved_bones();
    follow_transitions();
    if (const AnimatorState* s = current()) {
        // At time 1.95 with speed 1.5 and a delta of 0.1 the sum is 2.1; a state of length 2 that
        // does not loop is then held at 2. A negative speed runs back and stops at 0.
        state_time_ = std::max(0.0f, state_time_ + delta * speed);
        if (!s->loop) state_time_ = std::min(state_time_, s->length);
        if (s->pose) apply_pose(*s);
    }
    // Both steps run even without a current state or a pose, so IK also works on a body that
    // nothing animates.
    run_ik_pass();
    apply_ik();
}

void AnimationController::apply_pose(const AnimatorState& state) {
    // A pose comes from content; one that throws costs this frame's pose, not the frame.
    guard(type_name(), "pose '" + state.name + "'", object().name(),
          [&] { state.pose(object(), cycle_phase(normalized_time(), state.loop)); });
}

void AnimationController::run_ik_pass() {
    goals_.begin_pass();
    in_ik_pass_ = true;
    Object& owner = object();
    World& w = world();
    // Uses an index and reads the size again each turn, because a hook that adds a component could
    // invalidate an iterator.
    for (std::size_t i = 0; i < owner.components().size(); ++i) w.call_animator_ik(*owner.components()[i], 0);
    in_ik_pass_ = false;
}

// Call it before writing to the bone, since the placement is read from the transform as it stands.
// For a bone with both an override and a hand goal, the second call finds it listed and keeps the
// animated placement.
Transform& AnimationController::moved_by_ik(Object& bone) {
    Transform& t = bone.transform();
    const bool known =
        std::any_of(ik_moved_.begin(), ik_moved_.end(), [&](const MovedBone& m) { return m.bone.get() == &bone; });
    if (!known) ik_moved_.push_back({Handle<Object>(bone), t.local_position(), t.local_rotation()});
    return t;
}

// Placements are local, so the order of putting them back does not matter. Bones whose handle has
// gone empty are skipped.
void AnimationController::restore_ik_moved_bones() {
    for (const MovedBone& m : ik_moved_)
        if (Object* bone = m.bone.get()) {
            bone->transform().set_local_position(m.local_position);
            bone->transform().set_local_rotation(m.local_rotation);
        }
    ik_moved_.clear();
}

// The order matters: overrides come first, as turning a parent bone carries the head and hands
// along, and the world-space goals are then blended from where those ended up. Only the head or
// hand object itself is moved; no joint above it is bent to reach the goal.
void AnimationController::apply_ik() {
    Object& root = object();
    for (const auto& [name, rotation] : goals_.bone_rotations) {
        if (Object* bone = find_bone(root, name)) {
            moved_by_ik(*bone).set_local_rotation(rotation);
        } else {
            warn_once("bone:" + name, "AnimationController on '" + root.name() + "' has no bone '" + name + "'");
        }
    }
    if (goals_.look_at_weight > 0.0f)
        if (Object* head = find_bone(root, ik_bones.head)) {
            const Vec3 to_target = goals_.look_at_position - head->transform().position();
            // A target at the head's own position gives no direction to look in, so the head is
            // left alone.
            if (math::magnitude(to_target) > math::epsilon) {
                Transform& t = moved_by_ik(*head);
                t.set_rotation(math::slerp(t.rotation(), math::look_rotation(to_target), goals_.look_at_weight));
            }
        }
    for (const AvatarGoal goal : {AvatarGoal::left_hand, AvatarGoal::right_hand}) {
        const IkGoal& g = goals_.hand(goal);
        if (g.position_weight <= 0.0f && g.rotation_weight <= 0.0f) continue;
        const std::string& name = goal == AvatarGoal::left_hand ? ik_bones.left_hand : ik_bones.right_hand;
        Object* hand = find_bone(root, name);
        if (!hand) continue;
        Transform& t = moved_by_ik(*hand);
        // A weight of 0.25 moves a hand a quarter of the way: from x = 0 toward x = 4 it ends at
        // 1.
        if (g.position_weight > 0.0f) t.set_position(math::lerp(t.position(), g.position, g.position_weight));
        if (g.rotation_weight > 0.0f) t.set_rotation(math::slerp(t.rotation(), g.rotation, g.rotation_weight));
    }
}

// All setters share one key, so the log names only the first one called outside a pass.
bool AnimationController::accept_ik_call(const char* operation) {
    if (in_ik_pass_) return true;
    warn_once("ik-outside-pass", "AnimationController on '" + object().name() + "': " + operation +
                                     " outside the IK pass is ignored; call it from on_animator_ik");
    return false;
}

void AnimationController::set_ik_position(AvatarGoal goal, Vec3 world_position) {
    if (accept_ik_call("set_ik_position")) goals_.hand(goal).position = world_position;
}

void AnimationController::set_ik_position_weight(AvatarGoal goal, float weight) {
    if (accept_ik_call("set_ik_position_weight")) goals_.hand(goal).position_weight = math::clamp01(weight);
}

void AnimationController::set_ik_rotation(AvatarGoal goal, Quat world_rotation) {
    // Normalised here because the slerp in apply_ik() expects unit quaternions.
    if (accept_ik_call("set_ik_rotation")) goals_.hand(goal).rotation = glm::normalize(world_rotation);
}

void AnimationController::set_ik_rotation_weight(AvatarGoal goal, float weight) {
    if (accept_ik_call("set_ik_rotation_weight")) goals_.hand(goal).rotation_weight = math::clamp01(weight);
}

void AnimationController::set_look_at_position(Vec3 world_position) {
    if (accept_ik_call("set_look_at_position")) goals_.look_at_position = world_position;
}

void AnimationController::set_look_at_weight(float weight) {
    if (accept_ik_call("set_look_at_weight")) goals_.look_at_weight = math::clamp01(weight);
}

// Holds one entry per bone: a second call for the same name in a pass overwrites the rotation but
// keeps its place in the order of application.
void AnimationController::set_bone_local_rotation(std::string bone_name, Quat local_rotation) {
    if (!accept_ik_call("set_bone_local_rotation")) return;
    local_rotation = glm::normalize(local_rotation);
    auto& overrides = goals_.bone_rotations;
    auto it = std::find_if(overrides.begin(), overrides.end(), [&](const auto& o) { return o.first == bone_name; });
    if (it != overrides.end()) {
        it->second = local_rotation;
    } else {
        overrides.emplace_back(std::move(bone_name), local_rotation);
    }
}

}  // namespace engine
