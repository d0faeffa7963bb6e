#include "game/actors/Explosions.h"

#include "engine/core/wiring.h"
#include "engine/core/world.h"

namespace {
// The entry the blast is made from: the list holds the explosions from the
// smallest up, and the bomb's is the sixth.
constexpr std::size_t bomb_blast = 5;
}  // namespace

void Explosions::update() {
    if (input().key(engine::Key::f)) CreateExplosion();
}

void Explosions::CreateExplosion() {
    // A list too short for the bomb's blast shows none rather than ending the frame's work.
    if (Explosion.size() <= bomb_blast || !Explosion[bomb_blast]) return;
    engine::Object& blast = world().instantiate(*Explosion[bomb_blast], v3_ExplosionPosition, engine::math::identity());
    if (effectLife > 0.0f) world().destroy(blast, effectLife);
}

void Explosions::check_wiring(engine::Wiring& wiring) const {
    if (Explosion.size() <= bomb_blast) wiring.gap("Explosion", "needs six entries");
    else if (!Explosion[bomb_blast]) wiring.gap("Explosion[5]", "is not set");
}
