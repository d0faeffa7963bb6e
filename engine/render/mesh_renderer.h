#pragma once
// Draws a mesh at its object's transform with a simple lit material. The
// object's layer decides which cameras draw it.

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

struct Material {
    Vec4 base_color{1.0f};     // multiplies the vertex colours
    bool unlit = false;        // sky, muzzle flashes, interface-like props
    bool double_sided = false; // foliage cards
    float emissive = 0.0f;     // 0...1 glow that ignores lighting
};

class MeshRenderer : public Component {
    ENGINE_COMPONENT(MeshRenderer)
public:
    MeshRef mesh;
    Material material;
};

}  // namespace engine
