#pragma once
// The eight rifles as the first-person view shows them: stock, receiver,
// barrel, scope, bolt handle (or charging handle) and magazine, in lit vertex
// colours. A rifle is about 1.1 m long; its origin is at the grip, +z runs
// along the barrel to the muzzle and +y is up.

#include "engine/render/mesh.h"

namespace content {

inline constexpr int rifle_model_count = 8;

// A rifle in parts, so that the bolt and the magazine can move in the
// rifle's clips. Each moving part's mesh is in its own space: put it on a
// child object at its pivot and it sits where it belongs.
struct RifleModel {
    // Everything but the bolt and the magazine.
    engine::MeshRef body;
    engine::MeshRef bolt;
    engine::MeshRef magazine;
    // The bolt turns about +z through this point and slides back along -z.
    engine::Vec3 bolt_pivot{0.0f};
    // The top of the magazine, where it leaves the receiver going down.
    engine::Vec3 magazine_pivot{0.0f};
    // The end of the barrel (or the suppressor), where the flash shows.
    engine::Vec3 muzzle{0.0f};
    // On the scope's axis just behind the eyepiece, where the eye looks through.
    engine::Vec3 scope_eye{0.0f};
    // Butt plate to muzzle.
    float length = 0.0f;
    // Worked by a bolt handle (rifles 0...5) or by a charging handle (6, 7).
    bool bolt_action = true;
};

// Throws std::out_of_range outside 0...7.
RifleModel rifle_model(int rifle_id);
// The whole rifle, its parts in place, as one mesh.
engine::MeshRef rifle_mesh(int rifle_id);

}  // namespace content
