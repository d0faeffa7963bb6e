#pragma once
// Every rifle's numbers in one place, by rifle id 0...7: the name and price
// the gun shop shows, the scope's zoom steps, the fire cycle, the magazine,
// the sounds and the clip lengths. Balancing a rifle is an edit of its row.

#include <string_view>
#include <vector>

namespace game {

inline constexpr int rifle_count = 8;

// Names of the rifle's sounds, as the sound library synthesizes them.
struct RifleSounds {
    std::string_view shot;
    std::string_view bolt_start;
    std::string_view bolt_end;
    std::string_view reload_start;
    std::string_view reload_end;
};

// Seconds of the rifle's four clips "Idle", "Shoot", "Bolt" and "Reload".
struct RifleClipLengths {
    float idle;
    float shoot;
    float bolt;
    float reload;
};

struct RifleRow {
    int id;
    std::string_view name;
    // Coins in the gun shop; rifle 0 is every player's own.
    int price;
    // Field of view per zoom step: entry 0 unscoped, then narrower and
    // narrower; id + 2 entries, one for every value of the level's zoom
    // slider (0 ... id + 1).
    std::vector<float> zoom_fovs;
    // Least time between two shots.
    float fire_rate;
    // Wait after a bolt-action shot before the bolt is worked.
    float cooldown_time;
    // Fraction of the bolt clip at which the spent case flies out.
    float bolt_time;
    // Upward view kick of a shot, degrees.
    float kick_power;
    int clip_size;
    int ammo_pack;
    int bullet_num;
    // The next round is chambered at once, without working the bolt.
    bool semi_auto;
    RifleSounds sounds;
    RifleClipLengths clips;
};

// Rows for rifles 0...7, in id order.
const std::vector<RifleRow>& rifle_table();
// The row of rifle `id`; throws std::out_of_range outside 0...7.
const RifleRow& rifle_row(int id);

}  // namespace game
