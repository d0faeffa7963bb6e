/*
 * Turns the creation of its object into a Show call on the first marker found.
 */
#include "game/rifle/ShowHitMarker.h"

#include "engine/core/world.h"
#include "game/rifle/HitMarker.h"

void ShowHitMarker::on_create() {
    if (HitMarker* marker = world().find_first<HitMarker>()) marker->Show();
}
