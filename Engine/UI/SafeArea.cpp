/*
 * Turns the screen's safe area into anchor fractions each time Apply runs; with no size delta or
 * offset, a bottom inset of 100 on a height of 2000 gives a lower anchor of 0.05.
 */
#include "Engine/UI/SafeArea.h"

#include "Engine/Platform/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

void SafeArea::Apply() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const Rect s = Screen::safeArea();
    rt->SetAnchors({s.xMin() / w, s.yMin() / h}, {s.xMax() / w, s.yMax() / h});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
}

} // namespace Engine
