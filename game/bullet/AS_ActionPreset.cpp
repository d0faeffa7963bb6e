/*
 * Gives action presets their default reactions and a few placement helpers. A bullet's
 * notifications become flags and points on the shared AS_ActionCamera, and OnBulletDestroy reads
 * HitTarget back to decide whether the action is cleared. Initialize must have found a camera
 * first; until then the notifications do nothing.
 */
#include "game/bullet/AS_ActionPreset.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/terrain_collider.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/AS_BulletHiter.h"

namespace {
// TerrainFloor looks for the ground from this far above the point.
constexpr float floor_probe_height = 100.0f;
// ...and keeps a point this far above ground that is higher than the point.
constexpr float floor_clearance = 1.0f;
}  // namespace

void AS_ActionPreset::on_start() { Initialize(); }

void AS_ActionPreset::Initialize() { ActionCam = world().find_first<AS_ActionCamera>(); }

void AS_ActionPreset::Shoot(engine::Object& /*bullet*/) {}

void AS_ActionPreset::FirstDetected(AS_Bullet& /*bullet*/, AS_BulletHiter& target, engine::Vec3 /*point*/) {
    if (!ActionCam) return;
    ActionCam->Detected = true;
    ActionCam->ObjectLookAtRoot = target.RootObject;
}

// The qualified call keeps to the base version, so a derived preset's own FirstDetected is not run
// from here.
void AS_ActionPreset::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point) {
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AS_ActionPreset::TargetHited(AS_Bullet& /*bullet*/, AS_BulletHiter& /*target*/, engine::Vec3 point) {
    if (!ActionCam) return;
    ActionCam->HitTarget = true;
    ActionCam->PositionHit = point;
}

void AS_ActionPreset::OnBulletDestroy() {
    // After a zone hit the screen and time scale stay as they are, for the preset to finish the
    // action.
    if (!ActionCam || ActionCam->HitTarget) return;
    ActionCam->ClearTarget();
    ActionCam->TimeSet(1.0f);
}

engine::RaycastHit AS_ActionPreset::PositionOnTerrain(engine::Vec3 position) {
    engine::RaycastHit result;
    result.point = position;
    if (!world().find_first<engine::TerrainCollider>()) {
        engine::log::chatter(engine::LogLevel::info, "No Terrain");
        return result;
    }
    // The ray takes whatever collider it meets, terrain or not; a miss leaves the input point in
    // the result.
    if (engine::PhysicsSystem* physics = engine::PhysicsSystem::of(world()))
        if (auto ground = physics->raycast(position, -engine::math::up)) result = *ground;
    return result;
}

engine::Vec3 AS_ActionPreset::TerrainFloor(engine::Vec3 position) {
    const engine::RaycastHit ground = PositionOnTerrain(position + engine::math::up * floor_probe_height);
    // With the point at y 5, ground at 8 gives 9, while ground at 3 leaves 5.
    if (ground.point.y > position.y) position.y = ground.point.y + floor_clearance;
    return position;
}

// The area is a square: size 10 can move the point about 14 units along a diagonal.
engine::Vec3 AS_ActionPreset::GetRandomArea(engine::Vec3 position, float size) {
    position.x += random().range(-size, size);
    position.z += random().range(-size, size);
    return position;
}
