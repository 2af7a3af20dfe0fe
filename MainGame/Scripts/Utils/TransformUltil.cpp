/*
 * Searches a transform hierarchy by object name, downwards through the children or upwards through
 * the parents; a null start gives null.
 */
#include "MainGame/Scripts/Utils/TransformUltil.h"

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

using Engine::Transform;

Transform* TransformUltil::FindTransformRecursive(const Transform* parent, std::string_view objectname) {
    if (!parent) return nullptr;
    for (Transform* child : parent->children()) {
        if (child->gameObject()->name() == objectname) return child;
    }
    // Depth first from here: with A/C/X and B/X below the parent, X under C is found before the
    // one under B.
    for (Transform* child : parent->children()) {
        if (Transform* found = FindTransformRecursive(child, objectname)) return found;
    }
    return nullptr;
}

Transform* TransformUltil::FindParentRecursive(const Transform* trChild, std::string_view objectname) {
    if (!trChild) return nullptr;
    for (Transform* tr = trChild->parent(); tr; tr = tr->parent()) {
        if (tr->gameObject()->name() == objectname) return tr;
    }
    return nullptr;
}
