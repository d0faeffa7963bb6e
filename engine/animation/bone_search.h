#pragma once
// Bones are the objects under a body's root; poses, IK and overrides find
// them by name.

#include <string_view>

namespace engine {

class Object;

// The first descendant of `root` (depth first, in hierarchy order, inactive
// ones included) with that name, or nullptr. `root` itself is not a bone.
Object* find_bone(Object& root, std::string_view name);

}  // namespace engine
