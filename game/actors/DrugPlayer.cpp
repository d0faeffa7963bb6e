#include "game/actors/DrugPlayer.h"
