/*
 * Raises a rectangle's bottom edge by a given offset and zeroes its other offsets.
 */
#include "MainGame/Scripts/UI/UIBoundary.h"

#include "Engine/Scene/GameObject.h"
#include "Engine/UI/RectTransform.h"

void UIBoundary::ResizeBoundary(float alignBottom) {
    auto* rt = GetComponent<Engine::RectTransform>();
    if (!rt) return;
    rt->SetOffsetMin({0, alignBottom});
    rt->SetOffsetMax({0, 0});
}
