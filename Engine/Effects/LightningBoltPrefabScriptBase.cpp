/*
 * Builds jagged bolts by midpoint displacement and turns them into ribbons that face the viewer.
 * `DrawBolt` writes the points into one of a fixed set of slots and stamps it with the game time;
 * `Draw` and `bounds` later read the slots and skip those whose age gives no opacity. Nothing
 * clears a slot when its bolt expires, so age and not just the `live` flag decides what shows.
 * Repeats are a coroutine that calls `DrawBolt` at a fixed interval, one repeat at a time per
 * object.
 */
#include "Engine/Effects/LightningBoltPrefabScriptBase.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine/Core/Time.h"
#include "Engine/Effects/EffectMath.h"
#include "Engine/Effects/EffectView.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

void LightningBoltPrefabScriptBase::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v.Field("generations", generations);
    v.Field("chaosFactor", chaosFactor);
    v.Field("trunkWidth", trunkWidth);
    v.Field("glowWidthMultiplier", glowWidthMultiplier);
    v.Field("glowIntensity", glowIntensity);
    v.Field("duration", duration);
    v.Field("fadePercent", fadePercent);
    v.Field("color", color);
    v.Field("glowColor", glowColor);
    v.Resource("glowTexture", glowTexture);
}

// A seed set through `SetRandomSeed` before this runs is overwritten.
void LightningBoltPrefabScriptBase::Awake() { rng_.Seed(Random::Source().NextU32()); }

void LightningBoltPrefabScriptBase::OnDisable() {
    Renderer::OnDisable();
    // Without this, a bolt younger than its duration would show again after a quick re-enable.
    for (Bolt& b : bolts_) b.live = false;
}

void LightningBoltPrefabScriptBase::DrawBolt(const glm::vec3& start, const glm::vec3& end) {
    // The free slot, else the oldest bolt's.
    int slot = 0;
    for (int i = 0; i < kMaxBolts; ++i) {
        if (!bolts_[i].live) {
            slot = i;
            break;
        }
        if (bolts_[i].birth < bolts_[slot].birth) slot = i;
    }
    const int gens = std::clamp(generations, 1, kMaxGenerations);
    const int segments = 1 << gens;
    glm::vec3* p = &points_[static_cast<size_t>(slot * kMaxPointsPerBolt)];
    p[0] = start;
    p[segments] = end;
    const float length = glm::length(end - start);
    const glm::vec3 mainDir = EffectMath::SafeNormalize(end - start, {0, 1, 0});
    const float chaos = std::isfinite(chaosFactor) ? std::clamp(chaosFactor, 0.0f, 1.0f) : 0.0f;
    // Coarse to fine, so both ends of a segment exist before its midpoint: with four segments,
    // point 2 is set first, then 1 and 3. At length 10 and chaos 0.15 the pushes reach up to 0.75,
    // then 0.375.
    for (int stride = segments; stride > 1; stride /= 2) {
        const int half = stride / 2;
        // Half the straight length of this level's segments: the pushes of all levels add up
        // to less than chaos × length.
        const float reach = chaos * length * (static_cast<float>(stride) / static_cast<float>(segments)) * 0.5f;
        for (int i = 0; i < segments; i += stride) {
            const glm::vec3 a = p[i], b = p[i + stride];
            const glm::vec3 dir = EffectMath::SafeNormalize(b - a, mainDir);
            const float spin = rng_.Range(0.0f, glm::two_pi<float>());
            // Some perpendicular, turned by a random angle about the segment, so the bolt jags all
            // around its line and not in one plane.
            const glm::vec3 side = glm::angleAxis(spin, dir) * EffectMath::AnyPerpendicular(dir);
            p[i + half] = (a + b) * 0.5f + side * (rng_.Range(-1.0f, 1.0f) * reach);
        }
    }
    bolts_[slot] = {static_cast<float>(Time::time()), segments + 1, true};
    lastSlot_ = slot;
    ++boltsDrawn_;
}

// Opacity from the age as a fraction of the duration. It starts at half, is full after half the
// fade and falls to 0 over the last fade: with a fade of 0.2 it is 0.5 at birth, 1 from 0.1 to
// 0.8, and 0.5 again at 0.9.
float LightningBoltPrefabScriptBase::Alpha(const Bolt& b, float now) const {
    const float life = std::max(duration, 1e-4f);
    const float f = (now - b.birth) / life;
    if (f < 0 || f > 1) return 0;
    const float fade = std::clamp(fadePercent, 0.0f, 0.5f);
    if (fade <= 0) return 1;
    return std::min({1.0f, (f + fade * 0.5f) / fade, (1.0f - f) / fade});
}

int LightningBoltPrefabScriptBase::activeBoltCount() const {
    const float now = static_cast<float>(Time::time());
    int n = 0;
    for (const Bolt& b : bolts_) n += b.live && now - b.birth <= duration ? 1 : 0;
    return n;
}

// The span points into the slot's storage, so a later bolt that takes the same slot changes what
// it shows.
std::span<const glm::vec3> LightningBoltPrefabScriptBase::lastBoltPoints() const {
    if (lastSlot_ < 0) return {};
    return {&points_[static_cast<size_t>(lastSlot_ * kMaxPointsPerBolt)], static_cast<size_t>(bolts_[lastSlot_].pointCount)};
}

int LightningBoltPrefabScriptBase::BuildStrips(const glm::vec3& towardViewer, std::vector<SpriteVertex>& out) const {
    const float now = static_cast<float>(Time::time());
    size_t w = 0;
    for (int slot = 0; slot < kMaxBolts; ++slot) {
        const Bolt& b = bolts_[slot];
        if (!b.live) continue;
        const float alpha = Alpha(b, now);
        if (alpha <= 0) continue;
        const glm::vec3* p = &points_[static_cast<size_t>(slot * kMaxPointsPerBolt)];
        const int segments = b.pointCount - 1;
        // Two strips of four vertices per segment: 64 segments take 512.
        out.resize(w + static_cast<size_t>(8 * segments));
        const Color glow{glowColor.r, glowColor.g, glowColor.b, glowColor.a * glowIntensity * alpha};
        const Color core{color.r, color.g, color.b, color.a * alpha};
        const float widths[2] = {trunkWidth * glowWidthMultiplier, trunkWidth};
        const Color32 colours[2] = {glow.ToColor32(), core.ToColor32()};
        // Each joint's side is across the line through its neighbours, so consecutive quads
        // share their edge: one unbroken ribbon, no gaps or overlaps at the bends.
        auto sideAt = [&](int i) {
            // At the two ends the clamped index leaves just the one adjoining segment.
            const glm::vec3 along = p[std::min(i + 1, segments)] - p[std::max(i - 1, 0)];
            // The fallback covers a line seen end on, where the cross product vanishes.
            return EffectMath::SafeNormalize(glm::cross(along, towardViewer), EffectMath::AnyPerpendicular(along));
        };
        for (int strip = 0; strip < 2; ++strip) {
            const float h = 0.5f * widths[strip];
            glm::vec3 sa = sideAt(0) * h;
            for (int i = 0; i < segments; ++i) {
                const glm::vec3 sc = sideAt(i + 1) * h;
                const glm::vec3 a = p[i], c = p[i + 1];
                SpriteVertex* v = &out[w];
                v[0] = {a - sa, {0, 0}, colours[strip]};
                v[1] = {c - sc, {1, 0}, colours[strip]};
                v[2] = {c + sc, {1, 1}, colours[strip]};
                v[3] = {a + sa, {0, 1}, colours[strip]};
                w += 4;
                sa = sc;
            }
        }
    }
    // When no bolt shows, this drops the vertices of the previous build.
    out.resize(w);
    return static_cast<int>(w / 4);
}

Bounds LightningBoltPrefabScriptBase::bounds() const {
    const float now = static_cast<float>(Time::time());
    Bounds b(transform()->position(), glm::vec3(0));
    bool any = false;
    for (int slot = 0; slot < kMaxBolts; ++slot) {
        const Bolt& bolt = bolts_[slot];
        if (!bolt.live || Alpha(bolt, now) <= 0) continue;
        const glm::vec3* p = &points_[static_cast<size_t>(slot * kMaxPointsPerBolt)];
        // The box restarts at the first visible bolt, so the object's own position counts only
        // when none shows.
        if (!any) b = Bounds(p[0], glm::vec3(0));
        any = true;
        for (int i = 0; i < bolt.pointCount; ++i) b.Encapsulate(p[i]);
    }
    // Half the glow strip's width: 0.5 × 0.1 × 4 = 0.2 by default.
    if (any) b.extents += glm::vec3(0.5f * std::fabs(trunkWidth * glowWidthMultiplier));
    return b;
}

void LightningBoltPrefabScriptBase::Draw(SpriteBatch& batch) {
    // Has to come before `data()` is read, since building may reallocate the vector.
    const int quads = BuildStrips(EffectView::OfMainCamera().towardViewer, vertices_);
    EffectView::Submit(batch, glowTexture.get(), vertices_.data(), quads);
}

// `start` and `end` are taken by value because the coroutine outlives the call, and `liveStart`
// must stay valid until the repeat ends. The small subtraction keeps rounding from adding a bolt:
// 0.09 s gives 3, not 4.
Routine LightningBoltPrefabScriptBase::ieRepeatBolts(float seconds, glm::vec3 start, glm::vec3 end, const Transform* liveStart) {
    // One bolt at each multiple of the interval below `seconds`.
    const int count = std::isfinite(seconds) && seconds > 0 ? static_cast<int>(std::ceil(seconds / kRepeatInterval - 1e-3f)) : 0;
    for (int i = 0; i < count; ++i) {
        DrawBolt(liveStart ? liveStart->position() : start, end);
        co_await WaitForSeconds{kRepeatInterval};
    }
}

void LightningBoltPrefabScriptBase::StartRepeat(float seconds, const glm::vec3& start, const glm::vec3& end,
                                                const Transform* liveStart) {
    // The old repeat goes first, else two would overlap and the handle would reach only the newer
    // one.
    StopCoroutine(corouActiveLightning);
    corouActiveLightning = StartCoroutine(ieRepeatBolts(seconds, start, end, liveStart));
}

void LightningBoltPrefabScriptBase::ActiveLightningInTime(float _time, const glm::vec3& _start, const glm::vec3& _end) {
    StartRepeat(_time, _start, _end, nullptr);
}

} // namespace Engine
