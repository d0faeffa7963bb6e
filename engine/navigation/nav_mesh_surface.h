#pragma once
// Puts a baked navigation mesh in the scene for agents to walk on. The mesh
// is in world coordinates already (it was baked from the level's ground where
// it lies), so the surface's own transform does not move it. One surface is
// walked at a time: the one enabled last; when it goes, the one enabled
// before it takes over.

#include <memory>

#include "engine/core/component.h"
#include "engine/navigation/nav_mesh.h"

namespace engine {

class NavMeshSurface : public Component {
    ENGINE_COMPONENT(NavMeshSurface)
public:
    // Shared with the level's assets and every other surface that shows it;
    // a surface without a mesh is passed over.
    std::shared_ptr<const NavMesh> nav_mesh;

private:
    void on_enable() override;
    void on_disable() override;
};

}  // namespace engine
