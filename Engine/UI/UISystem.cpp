/*
 * Walks the object trees of the canvases to lay them out, draw them and find the graphic under a
 * point. All passes share one State: SortedRoots refills its canvas list, drawing keeps a stack of
 * clip rectangles, and the pointer walk leaves its result in hit. Draw runs the layout first,
 * while Raycast uses the rectangles as the last layout left them. Drawing and the pointer walk
 * visit nodes in the same order, which makes the last match the top-most.
 */
#include "Engine/UI/UISystem.h"

#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>
#include <vector>

#include "Engine/Platform/Screen.h"
#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/Graphics.h"
#include "Engine/Render/SpriteBatch.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/ContentSizeFitter.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/LayoutGroup.h"
#include "Engine/UI/RectMask2D.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/SafeArea.h"

namespace Engine {
namespace {
struct ClipRect {
    float x0, y0, x1, y1;
    bool Contains(glm::vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

struct State {
    std::vector<Canvas*> roots;
    std::vector<ClipRect> clips;
    bool drawingInstalled = false;
    // Raycast walk.
    Graphic* hit = nullptr;
};
State& S() {
    static State s;
    return s;
}

// Keeps the canvases that are their own sorting canvas, lowest order first; equal orders go by
// enable serial. Orders 1, 0, 0 with serials 1, 2, 3 come out as serials 2, 3, 1.
void SortedRoots(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Canvas::all()) {
        if (c->sortingCanvas() == c) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableSerial() < b->enableSerial();
    });
}

// Takes the bounding box of the four corners, so a rotated rectangle gets a clip area larger than
// itself.
ClipRect ScreenRectOf(const RectTransform* rt) {
    glm::vec3 c[4];
    rt->GetWorldCorners(c);
    ClipRect r{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const auto& p : c) {
        r.x0 = std::min(r.x0, p.x);
        r.y0 = std::min(r.y0, p.y);
        r.x1 = std::max(r.x1, p.x);
        r.y1 = std::max(r.y1, p.y);
    }
    return r;
}

// Rectangles that do not overlap give an inverted result: x from 0 to 100 and from 150 to 200
// yields x0 150 and x1 100. ApplyScissor turns the negative width into 0, so nothing is drawn.
ClipRect Intersect(const ClipRect& a, const ClipRect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

void LayoutNode(GameObject* go) {
    if (!go->activeInHierarchy()) return;
    if (auto* rt = go->GetComponent<RectTransform>()) rt->Sync();
    for (const auto& c : go->components()) {
        if (auto* sa = dynamic_cast<SafeArea*>(c.get()); sa && sa->isActiveAndEnabled()) sa->Apply();
        if (auto* f = dynamic_cast<ContentSizeFitter*>(c.get()); f && f->isActiveAndEnabled()) f->Apply();
    }
    // A second loop, so that layout groups come after the safe area and size fitters of the same
    // object whatever the component order. Children follow once their parent is done.
    for (const auto& c : go->components()) {
        if (auto* g = dynamic_cast<LayoutGroup*>(c.get()); g && g->isActiveAndEnabled()) g->Apply();
    }
    for (Transform* child : go->transform()->children()) LayoutNode(child->gameObject());
}

// Rounds outward to whole pixels so that partly covered edge pixels stay: 10.4 to 20.2 gives x 10
// and width 11.
void ApplyScissor(const ClipRect& r) {
    const int x = static_cast<int>(std::floor(r.x0)), y = static_cast<int>(std::floor(r.y0));
    const int w = std::max(0, static_cast<int>(std::ceil(r.x1)) - x), h = std::max(0, static_cast<int>(std::ceil(r.y1)) - y);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
}

void DrawNode(GameObject* go, Canvas* root, SpriteBatch& batch, float alpha) {
    if (!go->activeInHierarchy()) return;
    if (auto* c = go->GetComponent<Canvas>(); c && c != root && c->isActiveAndEnabled() && c->sortingCanvas() == c) {
        return;  // drawn in its own turn
    }
    State& s = S();
    bool clipped = false;
    for (const auto& comp : go->components()) {
        // Group alphas multiply down the tree, 0.5 inside 0.5 giving 0.25. At zero the whole
        // subtree is skipped, before a clip is pushed that would need popping.
        if (auto* g = dynamic_cast<CanvasGroup*>(comp.get()); g && g->isActiveAndEnabled()) alpha *= g->alpha;
    }
    if (alpha <= 0) return;
    if (auto* m = go->GetComponent<RectMask2D>(); m && m->isActiveAndEnabled()) {
        if (auto* rt = go->GetComponent<RectTransform>()) {
            ClipRect r = ScreenRectOf(rt);
            if (!s.clips.empty()) r = Intersect(r, s.clips.back());
            // Quads already batched belong to the old scissor, so they must reach GL before it
            // changes. The flush after the children does the same for the masked ones.
            batch.Flush();
            s.clips.push_back(r);
            ApplyScissor(r);
            clipped = true;
        }
    }
    for (const auto& comp : go->components()) {
        if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->isActiveAndEnabled()) g->Draw(batch, alpha);
    }
    for (Transform* child : go->transform()->children()) DrawNode(child->gameObject(), root, batch, alpha);
    if (clipped) {
        batch.Flush();
        s.clips.pop_back();
        if (s.clips.empty()) glDisable(GL_SCISSOR_TEST);
        else ApplyScissor(s.clips.back());
    }
}

// A mask that misses the point ends the walk for its subtree. blocked is passed by value, so a
// CanvasGroup affects its own object and descendants but not its siblings.
void RaycastNode(GameObject* go, Canvas* root, glm::vec2 p, bool blocked) {
    if (!go->activeInHierarchy()) return;
    if (auto* c = go->GetComponent<Canvas>(); c && c != root && c->isActiveAndEnabled() && c->sortingCanvas() == c) {
        return;
    }
    for (const auto& comp : go->components()) {
        if (auto* g = dynamic_cast<CanvasGroup*>(comp.get()); g && g->isActiveAndEnabled() && !g->blocksRaycasts) {
            blocked = true;
        }
    }
    if (auto* m = go->GetComponent<RectMask2D>(); m && m->isActiveAndEnabled()) {
        if (auto* rt = go->GetComponent<RectTransform>(); rt && !ScreenRectOf(rt).Contains(p)) return;
    }
    if (!blocked) {
        for (const auto& comp : go->components()) {
            auto* g = dynamic_cast<Graphic*>(comp.get());
            if (g && g->isActiveAndEnabled() && g->raycastTarget && g->Raycast(p)) S().hit = g;  // later draws are on top
        }
    }
    for (Transform* child : go->transform()->children()) RaycastNode(child->gameObject(), root, p, blocked);
}
} // namespace

void UISystem::UpdateLayout() {
    State& s = S();
    SortedRoots(s.roots);
    for (Canvas* c : s.roots) {
        if (c->isRootCanvas()) {
            if (auto* scaler = c->GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled()) scaler->Apply();
            c->FitToScreen();
        }
        LayoutNode(c->gameObject());
    }
}

void UISystem::Draw(SpriteBatch& batch) {
    State& s = S();
    UpdateLayout();
    for (Canvas* c : s.roots) {
        s.clips.clear();
        DrawNode(c->gameObject(), c, batch, 1.0f);
    }
    if (Graphics::HasContext()) glDisable(GL_SCISSOR_TEST);
}

Graphic* UISystem::Raycast(glm::vec2 screen) {
    State& s = S();
    SortedRoots(s.roots);
    // Goes from the last drawn canvas back, so the first canvas with a hit wins.
    for (auto it = s.roots.rbegin(); it != s.roots.rend(); ++it) {
        s.hit = nullptr;
        RaycastNode((*it)->gameObject(), *it, screen, false);
        if (s.hit) return s.hit;
    }
    return nullptr;
}

void UISystem::InstallDrawing() {
    State& s = S();
    // A second handler would draw the interface twice a frame.
    if (s.drawingInstalled) return;
    s.drawingInstalled = true;
    FrameRenderer::onOverlay().Add([](SpriteBatch& b) { Draw(b); });
}

} // namespace Engine
