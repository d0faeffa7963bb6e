#pragma once
// Every dinosaur species' numbers in one place: how fast it walks and runs,
// the ground speeds its walk and run clips were made for, its footprint on
// the navigation mesh, whether a wounded one charges the player or flees, how
// close a charge comes and how far its bite reaches, and the names of its
// sounds. Balancing a species is an edit of its row.

#include <string>
#include <vector>

#include "game/scenes/level_table.h"

namespace game {

// Names of a species' sounds, as the sound library synthesizes them.
struct SpeciesSounds {
    // The alarm call, roared at each bite.
    std::string attack;
    // The cry as a bullet strikes home (the body's hit sound).
    std::string hit;
    std::string death;
    // The footsteps loop of its walk.
    std::string steps;
};

struct SpeciesRow {
    Species species;
    // Navigation speeds while it wanders, and while it charges or flees, m/s.
    float walk_speed;
    float run_speed;
    // The ground speeds at which its walk and run clips play at rate 1: the
    // gait's stride over the clip's length (see content/dinosaur_clips.cpp).
    float walk_clip_speed;
    float run_clip_speed;
    // Its footprint and height among the navigation agents, metres.
    float agent_radius;
    float agent_height;
    // A wounded animal charges the player (true) or runs on its wander route.
    bool charges;
    // A charge stops within this distance of the player, who stands on the
    // hide's deck 2.5 m above the ground: no nearer than the nearest ground
    // the body can stand on beside the 4 m wide hide (its agent's radius off
    // the hide's side), and near enough that its snout comes over the deck.
    int stopping_distance;
    // Radius of the bite's trigger round the head: from wherever the body
    // stands within the stopping distance it overlaps the player's capsule
    // on the deck (a raptor's reach is mostly its leap).
    float bite_reach;
};

// Rows in the order of content::all_dinosaur_kinds.
const std::vector<SpeciesRow>& species_table();
const SpeciesRow& species_row(Species species);
SpeciesSounds species_sounds(Species species);

}  // namespace game
