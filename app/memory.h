#pragma once
// How the game's process gives memory back. glibc gives every thread that
// allocates an arena of its own; the driver's fill threads and the content
// workers each keep one with pages of their own in it, so the game keeps two.
// Loading a level frees what building it needed (and the old level); a trim
// shortly after a load, and again once the background work of a start-up is
// done, hands those pages back to the system.

#include "engine/core/system.h"

namespace app {

// Before any thread starts.
void limit_allocator_arenas();
// Gives free pages of every arena back to the system.
void return_free_memory();

class FreeMemoryAfterLoads : public engine::System {
public:
    void render(engine::World& world) override;
    void scene_loaded(engine::World& world, engine::Scene& scene) override;

private:
    int frames_since_load_ = -1;
};

}  // namespace app
