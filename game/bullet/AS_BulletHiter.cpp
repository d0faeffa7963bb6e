#include "game/bullet/AS_BulletHiter.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/raycast_hit.h"
#include "game/bullet/AS_Bullet.h"
#include "game/bullet/AS_SoundOnHit.h"

namespace {
// The impact sound outlives the longest clip the game plays at a hit.
constexpr float sound_object_life = 3.0f;
// The decay effect leans a little down from the bullet's line.
constexpr float decay_droop = 0.2f;
}  // namespace

void AS_BulletHiter::on_create() {
    if (!RootObject) RootObject = object().root();
}

void AS_BulletHiter::OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) {
    if (!DecayFX) return;
    engine::Object& decay = world().instantiate(*DecayFX, hit.point, engine::math::identity());
    decay.transform().set_forward(bullet.transform().forward() - decay_droop * engine::math::up);
    world().destroy(decay, DecayDuration);
}

void AS_BulletHiter::AddAudio(engine::Vec3 point) {
    engine::Object& sound = object().scene().create_object("SoundHit");
    sound.transform().set_position_and_rotation(point, engine::math::identity());
    sound.add_component<engine::AudioSource>();
    sound.add_component<AS_SoundOnHit>().Sounds = Sounds;
    world().destroy(sound, sound_object_life);
}
