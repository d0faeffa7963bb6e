/*
 * Fills in the owner at start, keeping one the scene assigned.
 */
#include "game/bullet/AS_RagdollReplace.h"

void AS_RagdollReplace::on_start() {
    if (!LootAtObject) LootAtObject = object().root();
}
