/*
 * Looks a name up by walking the hierarchy recursively, testing each child before its own subtree
 * and stopping at the first match.
 */
#include "engine/animation/bone_search.h"

#include "engine/core/object.h"

namespace engine {

Object* find_bone(Object& root, std::string_view name) {
    for (int i = 0; i < root.child_count(); ++i) {
        Object& child = root.child(i);
        if (child.name() == name) return &child;
        if (Object* deeper = find_bone(child, name)) return deeper;
    }
    return nullptr;
}

}  // namespace engine
