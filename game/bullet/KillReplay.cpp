/*
 * Records the poses of a struck body frame by frame, then plays them back while a fresh bullet
 * flies the same line. ShotRiding collects the body's objects and takes the first sample;
 * late_update adds one per frame until the completion panel is active. Replay restores the first
 * pose and spawns the bullet, after which late_update blends neighbouring samples until they run
 * out and finish reopens the panel. Recording and playback share `started` as their time origin,
 * so each resets it.
 */
#include "game/bullet/KillReplay.h"

#include <algorithm>

#include "engine/core/wiring.h"
#include "engine/core/world.h"
#include "game/actors/DamageManager.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/AS_Bullet.h"
#include "game/mission/gunCustom.h"
#include "game/rifle/Gun.h"

namespace {
// A bullet of the replay lives as long as a fired one would.
constexpr float replay_bullet_life = 10.0f;

// Adds a parent before its children, depth first, which puts the body's root at index 0; capture
// and apply rely on that position.
void gather(engine::Object& object, std::vector<engine::Handle<engine::Object>>& into) {
    into.emplace_back(object);
    engine::Transform& t = object.transform();
    for (int i = 0; i < t.child_count(); ++i) gather(t.child(i).object(), into);
}
}  // namespace

void KillReplay::ShotRiding(engine::Object& bullet, engine::Object& struck) {
    // A ride reported during playback must not pass, since the code below would clear the samples
    // being played.
    if (playing) return;
    DamageManager* body = struck.get_component_in_parent<DamageManager>();
    const Gun* rifle = Mission && Mission->_gun ? Mission->_gun.get() : nullptr;
    if (!body || !rifle || !rifle->Bullets) return;
    bulletTemplate = rifle->Bullets;
    muzzle = bullet.transform().position();
    aim = bullet.transform().rotation();
    if (const auto* flight = bullet.get_component<AS_Bullet>()) riddenRig = flight->CustomCamAnim;
    parts.clear();
    gather(body->object(), parts);
    samples.clear();
    started = clock().time();
    recording = true;
    // Taken at once, so the list starts with the pose at time zero and is never empty once
    // recording has begun.
    samples.push_back(capture());
}

void KillReplay::Replay() {
    if (!HasRecording() || playing || !ActionCam || !bulletTemplate) return;
    playing = true;
    if (Mission && Mission->_panellevelcomplete) Mission->_panellevelcomplete->set_active(false);
    if (ReplayButton) ReplayButton->set_active(false);
    // The ride's camera from the first time round stays where it watched the fall.
    if (riddenRig) riddenRig->set_active(false);
    ActionCam->ClearTarget();
    ActionCam->ReplayShot = true;
    started = clock().time();
    // The body goes back to its first pose before the bullet is created, so the bullet sets out
    // toward the body as it stood at the shot.
    apply(samples.front(), samples.front(), 0.0f);
    engine::Object& bullet = world().instantiate(*bulletTemplate, muzzle, aim);
    world().destroy(bullet, replay_bullet_life);
}

void KillReplay::late_update() {
    if (recording) {
        samples.push_back(capture());
        // The recording ends where the first showing did: at the completion panel.
        if (Mission && Mission->_panellevelcomplete && Mission->_panellevelcomplete->active_self()) recording = false;
    }
    const bool offered = HasRecording() && !playing;
    if (ReplayButton && ReplayButton->active_self() != offered) ReplayButton->set_active(offered);
    if (!playing) return;
    const double t = clock().time() - started;
    // Finds the first sample later than t. With samples at 0.0, 0.5 and 1.0 and t = 0.6, that is
    // the one at 1.0; its predecessor is at 0.5, so the share is 0.1 / 0.5 = 0.2.
    const auto later = std::upper_bound(samples.begin(), samples.end(), t,
                                        [](double time, const Sample& s) { return time < s.time; });
    if (later == samples.end()) {
        apply(samples.back(), samples.back(), 0.0f);
        finish();
        return;
    }
    const Sample& b = *later;
    const Sample& a = later == samples.begin() ? b : *(later - 1);
    const double span = b.time - a.time;
    apply(a, b, span > 0.0 ? static_cast<float>((t - a.time) / span) : 0.0f);
}

KillReplay::Sample KillReplay::capture() const {
    Sample s;
    s.time = clock().time() - started;
    s.poses.reserve(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Pose p;
        // An object that no longer exists still gets a default pose, which keeps pose i matched to
        // parts[i].
        if (const engine::Object* o = parts[i].get()) {
            const engine::Transform& t = o->transform();
            p.position = i == 0 ? t.position() : t.local_position();
            p.rotation = i == 0 ? t.rotation() : t.local_rotation();
            p.scale = t.local_scale();
            p.active = o->active_self();
        }
        s.poses.push_back(p);
    }
    return s;
}

void KillReplay::apply(const Sample& a, const Sample& b, float share) {
    for (std::size_t i = 0; i < parts.size() && i < a.poses.size() && i < b.poses.size(); ++i) {
        engine::Object* o = parts[i].get();
        if (!o) continue;
        const Pose& p = a.poses[i];
        const Pose& q = b.poses[i];
        const engine::Vec3 position = engine::math::lerp(p.position, q.position, share);
        const engine::Quat rotation = engine::math::slerp(p.rotation, q.rotation, share);
        engine::Transform& t = o->transform();
        if (i == 0) {
            t.set_position_and_rotation(position, rotation);
        } else {
            t.set_local_position(position);
            t.set_local_rotation(rotation);
        }
        t.set_local_scale(engine::math::lerp(p.scale, q.scale, share));
        // Being active cannot be blended, so it switches when playback reaches the sample that
        // recorded the change.
        if (o->active_self() != p.active) o->set_active(p.active);
    }
}

// The samples stay, so the next late_update offers the button again and the kill can be replayed
// repeatedly.
void KillReplay::finish() {
    playing = false;
    if (ActionCam) ActionCam->ReplayShot = false;
    if (Mission && Mission->_panellevelcomplete) Mission->_panellevelcomplete->set_active(true);
}

void KillReplay::check_wiring(engine::Wiring& wiring) const {
    wiring.required("ActionCam", ActionCam);
    wiring.required("Mission", Mission);
    wiring.required("ReplayButton", ReplayButton);
}
