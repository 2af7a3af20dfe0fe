/*
 * Resizes a rectangle to its content's preferred size, on the axes set to PreferredSize. An active
 * layout group goes before a text on the same object; with neither, the current size is kept.
 */
#include "Engine/UI/ContentSizeFitter.h"

#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/LayoutGroup.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"

namespace Engine {
namespace {
struct FitEntry {
    FitMode value;
    const char* name;
};
constexpr FitEntry kFits[] = {{FitMode::Unconstrained, "Unconstrained"}, {FitMode::PreferredSize, "PreferredSize"}};
} // namespace

void ContentSizeFitter::Apply() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    glm::vec2 preferred = rt->rect().size();
    // A disabled group is passed over, so a text beside it can still give the size.
    if (auto* g = GetComponent<LayoutGroup>(); g && g->isActiveAndEnabled()) {
        preferred = g->PreferredSize();
    } else if (auto* t = GetComponent<Text>()) {
        preferred = {t->preferredWidth(), t->preferredHeight()};
    }
    // Both preferred sizes were measured before this, so setting the width does not change the
    // height used below.
    if (horizontalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(true, preferred.x);
    if (verticalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(false, preferred.y);
}

void ContentSizeFitter::VisitFields(FieldVisitor& v) {
    v.Enum("horizontalFit", horizontalFit, kFits);
    v.Enum("verticalFit", verticalFit, kFits);
}

} // namespace Engine
