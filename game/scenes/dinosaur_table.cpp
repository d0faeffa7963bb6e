#include "game/scenes/dinosaur_table.h"

#include <stdexcept>

#include "content/dinosaur_sounds.h"

namespace game {

namespace {
using S = Species;

// The alarm, the other call and the death cry are the sound library's three variants.
constexpr int alarm_call = 0;
constexpr int other_call = 1;

std::vector<SpeciesRow> make_table() {
    // The carnivores charge. The plant eaters flee, the ankylosaurus too: its
    // club swings behind it, so it does not face what it fights.
    // species, walk and run speed, walk and run clip speed, agent radius and height,
    // charges, stopping distance, bite reach
    return {
        {S::velociraptor, 4.0f, 14.0f, 1.3f, 3.5f, 0.5f, 1.2f, true, 4, 2.6f},
        {S::ankylosaurus, 1.2f, 4.0f, 0.7f, 2.0f, 1.2f, 1.8f, false, 5, 1.1f},
        {S::stegosaurus, 1.5f, 5.0f, 1.0f, 2.8f, 1.4f, 4.0f, false, 6, 1.2f},
        {S::parasaurolophus, 2.0f, 8.0f, 1.9f, 5.3f, 1.2f, 4.5f, false, 6, 0.9f},
        {S::brontosaurus, 1.5f, 4.0f, 1.0f, 2.8f, 2.5f, 10.0f, false, 14, 3.4f},
        {S::carnotaurus, 3.0f, 12.0f, 2.1f, 5.7f, 1.1f, 3.0f, true, 5, 1.0f},
        {S::spinosaurus, 2.5f, 10.0f, 2.2f, 5.9f, 1.6f, 5.5f, true, 7, 1.8f},
    };
}
}  // namespace

const std::vector<SpeciesRow>& species_table() {
    static const std::vector<SpeciesRow> table = make_table();
    return table;
}

const SpeciesRow& species_row(Species species) {
    for (const SpeciesRow& row : species_table())
        if (row.species == species) return row;
    throw std::out_of_range("no species row for " + std::string(content::dinosaur_id(species)));
}

SpeciesSounds species_sounds(Species species) {
    return {content::dinosaur_cry_name(species, alarm_call), content::dinosaur_cry_name(species, other_call),
            content::dinosaur_cry_name(species, content::dinosaur_death_cry), content::dinosaur_steps_name(species)};
}

}  // namespace game
