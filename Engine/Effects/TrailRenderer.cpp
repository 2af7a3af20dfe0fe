/*
 * Keeps the recent path of a moving object in a ring buffer and turns it into a strip of textured
 * quads. The late update drops aged points at the front and may add one at the back; drawing only
 * reads the points and rebuilds the vertices from them. Both sides share head_, the slot of the
 * oldest point, and count_, the number of slots in use.
 */
#include "Engine/Effects/TrailRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "Engine/Core/Time.h"
#include "Engine/Effects/EffectMath.h"
#include "Engine/Effects/EffectView.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

void TrailRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v.Field("time", time);
    v.Field("widthCurve", widthCurve);
    v.Field("widthMultiplier", widthMultiplier);
    v.Record("colorGradient", colorGradient);
    v.Field("minVertexDistance", minVertexDistance);
    v.Field("emitting", emitting);
    v.Resource("texture", texture);
}

void TrailRenderer::Clear() {
    head_ = 0;
    count_ = 0;
}

void TrailRenderer::Push(const glm::vec3& p, float birth) {
    // A full ring gives up its oldest point first. With head_ 1 and count_ 1024, head_ becomes 2
    // and the new point goes to slot (2 + 1023) % 1024 = 1, the one just freed.
    if (count_ == kMaxPoints) {
        head_ = (head_ + 1) % kMaxPoints;
        --count_;
    }
    points_[static_cast<size_t>((head_ + count_) % kMaxPoints)] = {p, birth};
    ++count_;
}

void TrailRenderer::LateUpdate() { UpdateTrail(); }

void TrailRenderer::UpdateTrail() {
    const float now = static_cast<float>(Time::time());
    // Births rise from front to back, so the loop can stop at the first point still young enough.
    // It runs before the emitting test, so a trail that has stopped emitting still fades away.
    while (count_ > 0 && now - point(0).birth > time) {
        head_ = (head_ + 1) % kMaxPoints;
        --count_;
    }
    if (!emitting) return;
    const glm::vec3 p = transform()->position();
    if (count_ == 0 || glm::length(p - point(count_ - 1).position) >= minVertexDistance) Push(p, now);
}

// Works on n points, the stored ones plus the live position, and gives n - 1 quads. Below two
// points it returns 0 and leaves `out` as it was, so callers must go by the returned count and not
// by the size of `out`.
int TrailRenderer::BuildStrip(const glm::vec3& towardViewer, std::vector<SpriteVertex>& out) const {
    const float now = static_cast<float>(Time::time());
    const glm::vec3 headPos = transform()->position();
    const bool liveHead = emitting && count_ > 0 && point(count_ - 1).position != headPos;
    const int n = count_ + (liveHead ? 1 : 0);
    if (n < 2) return 0;
    out.resize(static_cast<size_t>(4 * (n - 1)));
    // Avoids dividing by zero when time is 0. With time 5, a point laid 2 seconds ago gets t =
    // 0.4.
    const float span = time > 0 ? time : 1.0f;
    auto at = [&](int i, glm::vec3& pos, float& width, Color32& colour) {
        Point pt = i < count_ ? point(i) : Point{headPos, now};
        pos = pt.position;
        const float t = std::clamp((now - pt.birth) / span, 0.0f, 1.0f);
        width = widthCurve.Evaluate(t) * widthMultiplier;
        colour = colorGradient.Evaluate(t).ToColor32();
    };
    // Sides across the line through each point's neighbours, so the quads share their edges.
    auto sideAt = [&](int i) {
        // At the two ends the neighbour index is clamped, so the direction comes from the single
        // segment there. The cross product is zero when that direction is parallel to towardViewer
        // or both neighbours coincide, hence the second direction passed in.
        glm::vec3 before, after;
        float w;
        Color32 c;
        at(std::max(i - 1, 0), before, w, c);
        at(std::min(i + 1, n - 1), after, w, c);
        const glm::vec3 along = after - before;
        return EffectMath::SafeNormalize(glm::cross(along, towardViewer), EffectMath::AnyPerpendicular(along));
    };
    glm::vec3 a, b;
    float wa, wb;
    Color32 ca, cb;
    at(0, a, wa, ca);
    glm::vec3 sa = sideAt(0) * (0.5f * wa);
    for (int i = 1; i < n; ++i) {
        at(i, b, wb, cb);
        const glm::vec3 sb = sideAt(i) * (0.5f * wb);
        SpriteVertex* v = &out[static_cast<size_t>(4 * (i - 1))];
        // u runs by point index from 0 at the oldest point to 1 at the newest, opposite to t: with
        // 4 points the first quad covers 0 to 1/3.
        const float ua = static_cast<float>(i - 1) / static_cast<float>(n - 1), ub = static_cast<float>(i) / static_cast<float>(n - 1);
        v[0] = {a - sa, {ua, 0}, ca};
        v[1] = {b - sb, {ub, 0}, cb};
        v[2] = {b + sb, {ub, 1}, cb};
        v[3] = {a + sa, {ua, 1}, ca};
        a = b;
        sa = sb;
        ca = cb;
    }
    return n - 1;
}

Bounds TrailRenderer::bounds() const {
    Bounds b(transform()->position(), glm::vec3(0));
    // Starting from the object's own position also covers the live end that BuildStrip adds.
    if (count_ == 0) return b;
    float widest = 0;
    for (const Keyframe& k : widthCurve.keys()) widest = std::max(widest, std::fabs(k.value));
    for (int i = 0; i < count_; ++i) b.Encapsulate(point(i).position);
    b.extents += glm::vec3(0.5f * widest * std::fabs(widthMultiplier));
    return b;
}

void TrailRenderer::Draw(SpriteBatch& batch) {
    const int quads = BuildStrip(EffectView::OfMainCamera().towardViewer, vertices_);
    EffectView::Submit(batch, texture.get(), vertices_.data(), quads);
}

} // namespace Engine
