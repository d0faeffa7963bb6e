#pragma once
// A height field. `heights` holds `columns` × `rows` samples, row by row:
// sample (column c, row r) is heights[r * columns + c] and lies at local
// (c * cell_size, height, r * cell_size) from the object's position, so the
// field spreads along +x and +z from there and heights are local y values.
// At least 2 columns and 2 rows. The object's rotation and scale apply.
// Rays and casts meet the surface from above only.
//
// Like a mesh, a terrain is static geometry, and its samples are read when the
// collider is enabled (and when the sizes or the world scale change).

#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class TerrainCollider : public Collider {
    ENGINE_COMPONENT(TerrainCollider)
public:
    int columns = 0;
    int rows = 0;
    float cell_size = 1.0f;
    std::vector<float> heights;

private:
    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::terrain;
        s.center = center;
        s.heights = &heights;
        s.columns = columns;
        s.rows = rows;
        s.cell_size = cell_size;
        return s;
    }
};

}  // namespace engine
