/*
 * Tells whether two collider descriptions match closely enough to keep the shape built from the
 * first.
 */
#include "engine/physics/collider_shape.h"

namespace engine {

namespace {
template <class T>
std::size_t size_of(const std::vector<T>* data) {
    // A null array counts as empty, so a missing vertex list and one with no vertices compare as
    // equal.
    return data ? data->size() : 0;
}
}  // namespace

bool ColliderShape::same_as(const ColliderShape& other) const {
    return kind == other.kind && center == other.center && box_size == other.box_size && radius == other.radius &&
           height == other.height && direction == other.direction && columns == other.columns && rows == other.rows &&
           cell_size == other.cell_size && size_of(vertices) == size_of(other.vertices) &&
           size_of(indices) == size_of(other.indices) && size_of(heights) == size_of(other.heights);
}

}  // namespace engine
