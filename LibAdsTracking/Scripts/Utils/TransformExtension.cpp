/*
 * Finds a descendant by name, testing all direct children before going deeper: with children A
 * (holding an X) and X, the direct X wins.
 */
#include "LibAdsTracking/Scripts/Utils/TransformExtension.h"

#include "Engine/Scene/GameObject.h"

namespace LibAds {

Engine::Transform* TransformExtension::FindTransformRecursive(Engine::Transform* parent, std::string_view name) {
    // Also ends the recursion for a null child.
    if (!parent) return nullptr;
    const int n = parent->childCount();
    for (int i = 0; i < n; ++i) {
        Engine::Transform* child = parent->GetChild(i);
        if (child && child->name() == name) return child;
    }
    for (int i = 0; i < n; ++i) {
        if (Engine::Transform* found = FindTransformRecursive(parent->GetChild(i), name)) return found;
    }
    return nullptr;
}

} // namespace LibAds
