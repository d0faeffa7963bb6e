#pragma once
// The interface's two tweens: the open/close scale pop and the position tween.

#include "engine/ui/open_close_tween.h"
#include "engine/ui/position_tween.h"
