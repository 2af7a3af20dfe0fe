/*
 * Keeps the list of enabled canvases, finds which canvas decides the drawing order, and fits root
 * canvases to the screen. OnEnable and OnDisable maintain the shared list, and a growing serial
 * records the order of enabling.
 */
#include "Engine/UI/Canvas.h"

#include <algorithm>

#include "Engine/Platform/Screen.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {
namespace {
std::vector<Canvas*>& List() {
    static std::vector<Canvas*> list;
    return list;
}
uint64_t g_serial = 0;
struct ModeEntry {
    RenderMode value;
    const char* name;
};
constexpr ModeEntry kModes[] = {{RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                                {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"}};
} // namespace

const std::vector<Canvas*>& Canvas::all() { return List(); }

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}
// Enabling again takes a new, higher serial, so the canvas moves behind its equals in sortingOrder
// ties.
void Canvas::OnEnable() {
    serial_ = ++g_serial;
    List().push_back(this);
}
void Canvas::OnDisable() { std::erase(List(), this); }

bool Canvas::isRootCanvas() const {
    Transform* p = transform()->parent();
    return !p || p->gameObject()->GetComponentInParent<Canvas>() == nullptr;
}

// Climbs from canvas to canvas and stops at the first one that overrides sorting or is a root.
Canvas* Canvas::sortingCanvas() const {
    const Canvas* c = this;
    while (!c->isRootCanvas() && !c->overrideSorting) {
        Canvas* up = c->transform()->parent()->gameObject()->GetComponentInParent<Canvas>();
        if (!up) break;
        c = up;
    }
    return const_cast<Canvas*>(c);
}

// The size is divided by the scale factor and the scale multiplies it back, so the world size
// equals the screen. At 1080 x 2520 with factor 2, the rectangle is 540 x 1260, centred at (540,
// 1260). Nested canvases are left alone.
void Canvas::FitToScreen() {
    if (!isRootCanvas()) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({w / scaleFactor_, h / scaleFactor_});
    transform()->SetLocalPosition({w * 0.5f, h * 0.5f, 0});
    transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    transform()->SetLocalScale({scaleFactor_, scaleFactor_, scaleFactor_});
    rt->Sync();
}

void Canvas::VisitFields(FieldVisitor& v) {
    v.Enum("renderMode", renderMode, kModes);
    v.Field("sortingOrder", sortingOrder);
    v.Field("overrideSorting", overrideSorting);
}

} // namespace Engine
