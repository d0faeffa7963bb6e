#pragma once
// The wiring check: after a scene is built, one pass over every object
// (active or not) asks each component which of its references it needs and
// which of its lists must not be empty, and lists what was left out. A scene
// builder that forgot a reference shows up here, by object and field, rather
// than as an operation that quietly does nothing in the middle of a mission.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {

class Scene;

struct WiringGap {
    // The object's path from its scene root, "Levels/Level12/Poacher".
    std::string object;
    std::string component;
    // The field, or empty for a note of the builder's.
    std::string field;
    std::string problem;
};

// What one component tells the check.
class Wiring {
public:
    Wiring(std::vector<WiringGap>& gaps, std::string object, std::string component)
        : gaps_(gaps), object_(std::move(object)), component_(std::move(component)) {}

    template <class T>
    void required(std::string_view field, const Handle<T>& reference) {
        if (!reference) gap(field, "is not set");
    }
    template <class T>
    void not_empty(std::string_view field, const std::vector<T>& list) {
        if (list.empty()) gap(field, "is empty");
    }
    // Every element of a list of references is set.
    template <class T>
    void all_set(std::string_view field, const std::vector<Handle<T>>& list) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!list[i]) gap(std::string(field) + "[" + std::to_string(i) + "]", "is not set");
    }
    void gap(std::string_view field, std::string problem);

private:
    std::vector<WiringGap>& gaps_;
    std::string object_;
    std::string component_;
};

// Problems a builder met in its data (a name it does not know, a position
// outside the world), kept on the object they concern so the wiring check
// reports them with everything else.
class WiringNotes : public Component {
    ENGINE_COMPONENT(WiringNotes)
public:
    std::vector<std::string> problems;

private:
    void check_wiring(Wiring& wiring) const override;
};

// Every gap of every object in the scene, in hierarchy order.
std::vector<WiringGap> check_wiring(const Scene& scene);
// "Levels/Level12: LevelWiseCustomization._Enemies is empty".
std::string describe(const WiringGap& gap);

}  // namespace engine
