/*
 * Gives each DinosaurKind two fixed spellings, a lower-case id and a capitalised display name,
 * through two parallel switches that both need a case when a kind is added.
 */
#include "content/dinosaur_kind.h"

namespace content {

std::string_view dinosaur_id(DinosaurKind kind) {
    switch (kind) {
        case DinosaurKind::velociraptor: return "velociraptor";
        case DinosaurKind::ankylosaurus: return "ankylosaurus";
        case DinosaurKind::stegosaurus: return "stegosaurus";
        case DinosaurKind::parasaurolophus: return "parasaurolophus";
        case DinosaurKind::brontosaurus: return "brontosaurus";
        case DinosaurKind::carnotaurus: return "carnotaurus";
        case DinosaurKind::spinosaurus: break;
    }
    // The last kind shares this return, so a value outside the enumerators also gets a name and
    // the function cannot end without one.
    return "spinosaurus";
}

std::string_view dinosaur_display_name(DinosaurKind kind) {
    switch (kind) {
        case DinosaurKind::velociraptor: return "Velociraptor";
        case DinosaurKind::ankylosaurus: return "Ankylosaurus";
        case DinosaurKind::stegosaurus: return "Stegosaurus";
        case DinosaurKind::parasaurolophus: return "Parasaurolophus";
        case DinosaurKind::brontosaurus: return "Brontosaurus";
        case DinosaurKind::carnotaurus: return "Carnotaurus";
        case DinosaurKind::spinosaurus: break;
    }
    return "Spinosaurus";
}

}  // namespace content
