/*
 * Reparents its object once, at start; later changes to g have no effect.
 */
#include "game/rifle/MakeChildOf.h"

void MakeChildOf::on_start() { transform().set_parent(g ? &g->transform() : nullptr, true); }
