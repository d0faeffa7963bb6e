#pragma once
// The sky: a dome seen from inside, coloured from the zenith down to a hazy
// horizon and a little below it (so no gap shows over low ground). Draw it
// unlit, centred on the camera.

#include "engine/render/mesh.h"

namespace content {

struct SkyColors {
    engine::Vec4 zenith{0.27f, 0.47f, 0.78f, 1.0f};
    engine::Vec4 horizon{0.80f, 0.86f, 0.90f, 1.0f};
    engine::Vec4 below{0.60f, 0.64f, 0.62f, 1.0f};
};

engine::MeshRef sky_dome_mesh(float radius = 1800.0f, const SkyColors& colors = {});

}  // namespace content
