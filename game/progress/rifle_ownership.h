#pragma once
// Which rifles the player owns and which one a level hands out, by rifle id
// 0...7, over the progress store's per-rifle getters and setters. Rifle 0 is
// every player's own and has no key.

namespace rifle_ownership {

inline constexpr int rifle_ids = 8;

// Rifle 0 always; 1...7 when their ownership value is 1; any other id never.
bool owned(int id);
// Stores 1 as the ownership value of rifle 1...7; rifle 0 and other ids are left alone.
void set_owned(int id);
// The equipped rifle if it is an owned rifle 0...7; otherwise rifle 0, with a
// warning that says why (only a damaged or edited store gets there).
int rifle_in_hand();

}  // namespace rifle_ownership
