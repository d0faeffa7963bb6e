#pragma once
// A drug dealer's way off after the deal: once the meeting is done
// (DrugDealerManager sets _b_meatingDone) it steers the dealer along its
// escape route; the dealer's walking pose carries it forward.

#include "game/actors/RouteSteering.h"

class DrugPlayer : public RouteSteering {
    ENGINE_COMPONENT(DrugPlayer)
};
