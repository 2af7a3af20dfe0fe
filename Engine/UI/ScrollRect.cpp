/*
 * Moves the content's anchored position, either from the pointer during a drag or from the
 * velocity and the spring in Step once it is released. A drag records its start in OnBeginDrag,
 * and OnDrag computes each position from that start rather than from the last event. Meanwhile
 * Step samples the speed of the content, which becomes the glide after OnEndDrag. Offset is the
 * shared limit test: it gives the correction that would bring the content back within the view.
 */
#include "Engine/UI/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Time.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {
namespace {
struct MoveEntry {
    MovementType value;
    const char* name;
};
constexpr MoveEntry kMoves[] = {
    {MovementType::Unrestricted, "Unrestricted"}, {MovementType::Elastic, "Elastic"}, {MovementType::Clamped, "Clamped"}};

// The content's rectangle in the viewport's local space.
Rect ContentInView(const RectTransform* content, const RectTransform* view, glm::vec2 delta) {
    glm::vec3 c[4];
    content->GetWorldCorners(c);
    // Start inverted so that the first corner replaces both. The corners pass through world space,
    // so a scale or rotation between content and view is accounted for.
    glm::vec2 mn(1e30f), mx(-1e30f);
    for (auto& p : c) {
        const glm::vec2 l = glm::vec2(view->transform()->InverseTransformPoint(p)) + delta;
        mn = glm::min(mn, l);
        mx = glm::max(mx, l);
    }
    return Rect::MinMax(mn, mx);
}
} // namespace

RectTransform* ScrollRect::View() const { return viewport ? viewport : GetComponent<RectTransform>(); }

glm::vec2 ScrollRect::PointerLocal(glm::vec2 screen) const {
    const RectTransform* v = View();
    // The screen point is used directly as world x and y, on the view's own z plane.
    return glm::vec2(v->transform()->InverseTransformPoint(glm::vec3(screen, v->transform()->position().z)));
}

// The result is what must be added to the content to bring it back, so its sign is opposite to the
// overshoot. `delta` shifts the content for the test only, which lets OnDrag check a position
// before applying it.
glm::vec2 ScrollRect::Offset(glm::vec2 delta) const {
    glm::vec2 off(0);
    const RectTransform* v = View();
    if (!content || !v || movementType == MovementType::Unrestricted) return off;
    const Rect vr = v->rect();
    const Rect cr = ContentInView(content, v, delta);
    for (int ax = 0; ax < 2; ++ax) {
        if ((ax == 0 && !horizontal) || (ax == 1 && !vertical)) continue;
        const float vmin = vr.min()[ax], vmax = vr.max()[ax];
        float cmin = cr.min()[ax], cmax = cr.max()[ax];
        // Content smaller than the view sits at its start (left, or top).
        const float extra = (vmax - vmin) - (cmax - cmin);
        // In a view from 0 to 100, content from 10 to 90 gives 10 vertically, to reach the top,
        // and -10 horizontally, to reach the left.
        if (extra > 0) {
            if (ax == 0) off[ax] = vmin - cmin;
            else off[ax] = vmax - cmax;
            continue;
        }
        // The content is at least as large as the view here, so at most one end can lie inside it.
        // Content from 20 to 220 in a view from 0 to 100 gives -20.
        if (cmin > vmin) off[ax] = vmin - cmin;
        else if (cmax < vmax) off[ax] = vmax - cmax;
    }
    return off;
}

void ScrollRect::SetContentPosition(glm::vec2 p) {
    if (!content) return;
    glm::vec2 cur = content->anchoredPosition();
    // An axis that may not scroll keeps its present position, whatever the caller computed.
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) {
        content->SetAnchoredPosition(p);
        onValueChanged.Invoke(normalizedPosition());
    }
}

// A press stops a running glide, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content) return;
    dragging_ = true;
    pointerStart_ = PointerLocal(e.pressPosition);  // the content follows the finger from the press
    contentStart_ = content->anchoredPosition();
    prevPosition_ = contentStart_;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    const glm::vec2 pointerDelta = PointerLocal(e.position) - pointerStart_;
    glm::vec2 pos = contentStart_ + pointerDelta;
    // Offset measures from where the content stands now, so it is given the distance to the
    // proposed position.
    const glm::vec2 off = Offset(pos - content->anchoredPosition());
    if (movementType == MovementType::Clamped) pos += off;
    else if (movementType == MovementType::Elastic) {
        // Pulling past an end moves the content less and less.
        const Rect vr = View()->rect();
        for (int ax = 0; ax < 2; ++ax) {
            if (off[ax] == 0) continue;
            const float size = ax == 0 ? vr.width : vr.height;
            const float over = -off[ax];
            // The pull is eased towards, but never reaches, the view's size: 100 units past the
            // end of a view of 100 show as about 35. Adding off[ax] below first puts the content
            // exactly at its end, then the eased part is added.
            const float eased = size > 0 ? (1 - 1 / (std::fabs(over) * 0.55f / size + 1)) * size * (over < 0 ? -1 : 1) : 0;
            pos[ax] += off[ax] + eased;
        }
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() { Step(static_cast<float>(Time::unscaledDeltaTime())); }

void ScrollRect::Step(float dt) {
    // Without elapsed time there is nothing to advance, and the drag branch divides by dt.
    if (!content || dt <= 0) return;
    glm::vec2 pos = content->anchoredPosition();
    if (!dragging_) {
        const glm::vec2 off = Offset({0, 0});
        for (int ax = 0; ax < 2; ++ax) {
            if (movementType == MovementType::Elastic && off[ax] != 0) {
                // Spring back within about `elasticity` seconds.
                const float k = 1 - std::exp(-dt / std::max(elasticity, 1e-3f) * 3);
                pos[ax] += off[ax] * k;
                velocity[ax] = 0;
            } else if (inertia) {
                // The rate is the share of speed left after one second, so at 0.135 a speed of
                // 1000 falls to 135, however many steps that second took.
                velocity[ax] *= std::pow(decelerationRate, dt);
                // The decay alone would never reach zero.
                if (std::fabs(velocity[ax]) < 1) velocity[ax] = 0;
                pos[ax] += velocity[ax] * dt;
            } else {
                velocity[ax] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The new position is applied first because Offset measures the content in place; the
            // correction then also ends the glide on an axis that hit its end.
            content->SetAnchoredPosition(pos);
            const glm::vec2 after = Offset({0, 0});
            pos += after;
            for (int ax = 0; ax < 2; ++ax) {
                if (after[ax] != 0) velocity[ax] = 0;
            }
        }
        SetContentPosition(pos);
    } else if (inertia) {
        const glm::vec2 v = (pos - prevPosition_) / dt;
        // Blends in the measured speed, about a sixth per step at 60 frames a second, so one
        // uneven frame does not decide the glide. The cap keeps a long frame from overshooting the
        // measurement.
        velocity = velocity + (v - velocity) * std::min(dt * 10, 1.0f);
    }
    prevPosition_ = content->anchoredPosition();
}

glm::vec2 ScrollRect::normalizedPosition() {
    const RectTransform* v = View();
    if (!content || !v) return {0, 0};
    const Rect vr = v->rect();
    const Rect cr = ContentInView(content, v, {0, 0});
    glm::vec2 n(0);
    for (int ax = 0; ax < 2; ++ax) {
        const float room = cr.size()[ax] - vr.size()[ax];
        // Content of 300 in a view of 100 has 200 to travel; with its lower edge 50 below the
        // view's the result is 0.25. An axis where the content fits gives 0.
        n[ax] = room > 0 ? (vr.min()[ax] - cr.min()[ax]) / room : 0;
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
    const RectTransform* v = View();
    if (!content || !v) return;
    const Rect vr = v->rect();
    const Rect cr = ContentInView(content, v, {0, 0});
    glm::vec2 pos = content->anchoredPosition();
    for (int ax = 0; ax < 2; ++ax) {
        const float room = cr.size()[ax] - vr.size()[ax];
        if (room <= 0) continue;
        // The inverse of normalizedPosition: 0.25 with 200 to travel puts the content's lower edge
        // 50 below the view's.
        const float targetMin = vr.min()[ax] - p[ax] * room;
        pos[ax] += targetMin - cr.min()[ax];
    }
    SetContentPosition(pos);
}

void ScrollRect::VisitFields(FieldVisitor& v) {
    v.Field("content", content);
    v.Field("viewport", viewport);
    v.Field("horizontal", horizontal);
    v.Field("vertical", vertical);
    v.Enum("movementType", movementType, kMoves);
    v.Field("elasticity", elasticity);
    v.Field("inertia", inertia);
    v.Field("decelerationRate", decelerationRate);
}

} // namespace Engine
