/*
 * Walks a scene's object trees depth first and lets each component report its gaps into one shared
 * list, stamped with the object's path and the component's type name by a short-lived Wiring.
 */
#include "engine/core/wiring.h"

#include <functional>

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace engine {

void Wiring::gap(std::string_view field, std::string problem) {
    gaps_.push_back({object_, component_, std::string(field), std::move(problem)});
}

void WiringNotes::check_wiring(Wiring& wiring) const {
    for (const std::string& problem : problems) wiring.gap({}, problem);
}

namespace {
// A parent's gaps come before its children's, and inactive objects are visited too because no
// active flag is consulted.
void visit(const Object& object, const std::string& parent_path, std::vector<WiringGap>& gaps) {
    const std::string path = parent_path.empty() ? object.name() : parent_path + "/" + object.name();
    for (const auto& component : object.components()) {
        Wiring wiring(gaps, path, component->type_name());
        component->check_wiring(wiring);
    }
    for (int i = 0; i < object.child_count(); ++i) visit(object.child(i), path, gaps);
}
}  // namespace

std::vector<WiringGap> check_wiring(const Scene& scene) {
    std::vector<WiringGap> gaps;
    for (int i = 0; i < scene.root_count(); ++i) visit(scene.root(i), {}, gaps);
    return gaps;
}

std::string describe(const WiringGap& gap) {
    std::string line = gap.object + ": " + gap.component;
    // A gap with no field drops the dot part, giving "Levels/Level12: WiringNotes" followed by the
    // problem.
    if (!gap.field.empty()) line += "." + gap.field;
    return line + " " + gap.problem;
}

}  // namespace engine
