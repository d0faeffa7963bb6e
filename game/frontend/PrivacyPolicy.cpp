/*
 * Hands the stored link to the browser service when called.
 */
#include "game/frontend/PrivacyPolicy.h"

#include "engine/services/services.h"

void PrivacyPolicy::PP__PrivacyPolicy() { engine::browser_opener().open(PrivacyPolicyLink); }
