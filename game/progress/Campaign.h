#pragma once
// The game's two campaigns, whose progress is kept apart: the valley's
// fifteen hunts under the progress keys they always had, the city's ten
// missions under keys of their own, so that playing one never unlocks or
// locks a level of the other.

enum class campaign { valley, city };

// How many missions each campaign has.
constexpr int campaign_levels(campaign c) { return c == campaign::city ? 10 : 15; }
