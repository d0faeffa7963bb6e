/*
 * Sets its object's active state once, from the flag.
 */
#include "game/frontend/ToolTip.h"

#include "engine/core/object.h"

void ToolTip::on_start() { object().set_active(!m_disableOnStart); }
