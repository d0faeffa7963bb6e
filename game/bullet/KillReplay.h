#pragma once
// Watch the kill again: the mission's final shot is recorded while the bullet
// camera rides it (where the bullet left the muzzle, and the struck body's
// pose, bone by bone, until the completion panel opens), and the completion
// panel's button plays it back: the same bullet from the same muzzle, the
// same ride and strike in slow motion, the body moving and falling as it
// did. The struck body is already dead, so the replayed strike kills no one
// again: nothing is counted or paid twice.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

class AS_ActionCamera;
class gunCustom;

class KillReplay final : public engine::Component {
    ENGINE_COMPONENT(KillReplay)
public:
    engine::Handle<AS_ActionCamera> ActionCam;
    engine::Handle<gunCustom> Mission;
    // The completion panel's button that starts the replay; shown while a
    // recorded kill can be watched.
    engine::Handle<engine::Object> ReplayButton;

    // The final shot's ride has begun: `bullet` at its muzzle, toward `struck` (a hit zone).
    void ShotRiding(engine::Object& bullet, engine::Object& struck);
    bool HasRecording() const { return !samples.empty() && !recording; }
    bool Playing() const { return playing; }
    // Plays the recorded kill; a no-op without one, or while one plays.
    void Replay();

private:
    struct Pose {
        engine::Vec3 position{0.0f};
        engine::Quat rotation = engine::math::identity();
        engine::Vec3 scale{1.0f};
        bool active = true;
    };
    struct Sample {
        double time = 0.0;
        // The body's root in the world, the rest local to their parents.
        std::vector<Pose> poses;
    };

    void check_wiring(engine::Wiring& wiring) const override;
    void late_update() override;
    Sample capture() const;
    void apply(const Sample& a, const Sample& b, float share);
    void finish();

    // The struck body's objects, its root first.
    std::vector<engine::Handle<engine::Object>> parts;
    std::vector<Sample> samples;
    engine::Handle<engine::Object> bulletTemplate;
    // The camera rig the first showing rode on.
    engine::Handle<engine::Object> riddenRig;
    engine::Vec3 muzzle{0.0f};
    engine::Quat aim = engine::math::identity();
    double started = 0.0;
    bool recording = false;
    bool playing = false;
};
