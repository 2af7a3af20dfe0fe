/*
 * Changes a rectangle's anchored position or size by reading the present vector, replacing the
 * components that are not NaN and writing the result back.
 */
#include "MainGame/Scripts/Extensions/RectTransformExtension.h"

#include <cmath>

#include "Engine/UI/RectTransform.h"

namespace OrvFramework {

void RectTransformExtension::ChangeAnchorPos(Engine::RectTransform* origin, float newX, float newY, float newZ) {
    // The test needs isnan because NaN compares unequal even to itself; this branch leaves z
    // unwritten.
    if (std::isnan(newZ)) {
        origin->SetAnchoredPosition(VectorExtension::ChangeMember(origin->anchoredPosition(), newX, newY));
    } else {
        origin->SetAnchoredPosition3D(VectorExtension::ChangeMember(origin->anchoredPosition3D(), newX, newY, newZ));
    }
}

void RectTransformExtension::ChangeSizeDelta(Engine::RectTransform* origin, float width, float height) {
    origin->SetSizeDelta(VectorExtension::ChangeMember(origin->sizeDelta(), width, height));
}

} // namespace OrvFramework
