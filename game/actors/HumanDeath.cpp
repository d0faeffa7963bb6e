/*
 * Polls the body's hit points every frame and runs the whole fall on the first frame they are zero
 * or less. The fallen flag latches, so later frames return at once and the cry plays a single
 * time.
 */
#include "game/actors/HumanDeath.h"

#include "engine/animation/animation_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/wiring.h"
#include "game/actors/DamageManager.h"
#include "game/actors/Enemy.h"
#include "game/actors/EnemyPedestrain.h"

void HumanDeath::update() {
    if (fallen || !body || body->hp > 0) return;
    fallen = true;
    if (animator) {
        // A controller that was switched off is enabled before its death flag is set.
        animator->set_enabled(true);
        animator->set_bool("death", true);
    }
    if (walker) walker->_b_killTheEnemyNow = true;
    if (pedestrian) pedestrian->_b_killTheEnemyNow = true;
    for (const auto& mover : movers)
        if (mover) mover->set_enabled(false);
    if (source && cry) source->play_one_shot(cry);
}

void HumanDeath::check_wiring(engine::Wiring& wiring) const {
    wiring.required("body", body);
    wiring.required("animator", animator);
}
