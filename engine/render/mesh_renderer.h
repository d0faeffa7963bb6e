#pragma once
// Draws a mesh at its object's transform with a simple lit material. The
// object's layer decides which cameras draw it.
//
// Far away a renderer can stand in coarser meshes for its own: `lods` lists
// them from the most detailed down, each with the share of the screen's height
// below which it takes over. The share is measured on `mesh`, the full-detail
// one: its bounding sphere's radius over the distance times the tangent of
// half the camera's field of view, so a narrow scope brings detail back.

#include <vector>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

struct Material {
    Vec4 base_color{1.0f};     // multiplies the vertex colours
    bool unlit = false;        // sky, muzzle flashes, interface-like props
    bool double_sided = false; // foliage cards
    float emissive = 0.0f;     // 0...1 glow that ignores lighting

    bool operator==(const Material&) const = default;
};

struct MeshLod {
    // Empty: nothing is drawn at that size.
    MeshRef mesh;
    // Used while the full mesh spans less than this share of the screen's height.
    float screen_height = 0.0f;
};

class MeshRenderer : public Component {
    ENGINE_COMPONENT(MeshRenderer)
public:
    MeshRef mesh;
    Material material;
    // From the largest screen_height down.
    std::vector<MeshLod> lods;

    // The mesh to draw when the full mesh spans `screen_share` of the screen's
    // height: the last of the lods whose screen_height is above the share, or
    // `mesh` when none is (an empty result draws nothing).
    const MeshRef& mesh_at(float screen_share) const;
};

}  // namespace engine
