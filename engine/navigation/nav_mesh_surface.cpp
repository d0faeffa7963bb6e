#include "engine/navigation/nav_mesh_surface.h"

#include "engine/core/world.h"
#include "engine/navigation/navigation_system.h"

namespace engine {

// Without a navigation system nobody walks the mesh; the agents say so.
void NavMeshSurface::on_enable() {
    if (NavigationSystem* navigation = NavigationSystem::of(world())) navigation->add(*this);
}

void NavMeshSurface::on_disable() {
    if (NavigationSystem* navigation = NavigationSystem::of(world())) navigation->remove(*this);
}

}  // namespace engine
