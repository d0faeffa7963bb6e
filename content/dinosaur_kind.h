#pragma once
// The seven dinosaurs of the hunting levels, and the clips every one of them
// plays. The game's species map onto these one to one.

#include <array>
#include <string_view>

namespace content {

enum class DinosaurKind {
    velociraptor,
    ankylosaurus,
    stegosaurus,
    parasaurolophus,
    brontosaurus,
    carnotaurus,
    spinosaurus,
};

inline constexpr std::array<DinosaurKind, 7> all_dinosaur_kinds = {
    DinosaurKind::velociraptor,    DinosaurKind::ankylosaurus, DinosaurKind::stegosaurus, DinosaurKind::parasaurolophus,
    DinosaurKind::brontosaurus,    DinosaurKind::carnotaurus,  DinosaurKind::spinosaurus,
};

// Lower case, as in sound names: "velociraptor".
std::string_view dinosaur_id(DinosaurKind kind);
// Capitalised, as the body's root object is named: "Velociraptor".
std::string_view dinosaur_display_name(DinosaurKind kind);

// The clip names, in the order of the game's animation enumeration.
inline constexpr std::array<std::string_view, 8> dinosaur_clip_names = {
    "Idle1", "Idle2", "Walk", "Run", "Death", "Attack1", "Attack2", "Eat",
};

}  // namespace content
