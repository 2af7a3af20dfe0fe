/*
 * Turns a sprite or a plain colour into quads and triangles for the sprite batch. Draw takes the
 * rectangle in local space, may shrink it to the sprite's aspect ratio, then passes it with the
 * world matrix to the sliced or filled path, or emits a single quad itself. Positions stay local
 * until At transforms them, so texture coordinates can be worked out from the unrotated rectangle.
 * Without a sprite the texture pointer is null and the coordinates span 0 to 1.
 */
#include "Engine/UI/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Engine/Render/SpriteBatch.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {
namespace {
struct TypeEntry {
    ImageType value;
    const char* name;
};
constexpr TypeEntry kTypes[] = {{ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"}, {ImageType::Filled, "Filled"}};
struct FillEntry {
    FillMethod value;
    const char* name;
};
constexpr FillEntry kFills[] = {
    {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"}, {FillMethod::Radial360, "Radial360"}};

glm::vec3 At(const glm::mat4& m, float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0, 1)); }
} // namespace

void Image::SetFillAmount(float v) { fillAmount_ = std::clamp(v, 0.0f, 1.0f); }

// Takes the sprite's rect size as it is, without the pixelsPerUnit scaling that DrawSliced applies
// to borders.
void Image::SetNativeSize() {
    if (!sprite) return;
    if (auto* rt = rectTransform()) rt->SetSizeDelta(sprite->rect().size());
}

void Image::Draw(SpriteBatch& batch, float alpha) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    const Color32 c = FinalColor(alpha);
    if (c.a == 0) return;
    const glm::mat4 m = transform()->localToWorldMatrix();
    // Shrinks one side and keeps the centre: a 200 by 100 sprite has ratio 2, so a 300 by 100
    // rectangle becomes 200 by 100 with 50 left free at each side. The height checks keep both
    // ratios from dividing by zero.
    if (preserveAspect && sprite && sprite->rect().height > 0 && r.height > 0) {
        const float sa = sprite->rect().width / sprite->rect().height;
        if (r.width / r.height > sa) {
            const float w = r.height * sa;
            r = Rect(r.center().x - w * 0.5f, r.y, w, r.height);
        } else {
            const float h = r.width / sa;
            r = Rect(r.x, r.center().y - h * 0.5f, r.width, h);
        }
    }
    // A sliced image without a sprite has no border to read, so it falls through to the single
    // quad.
    if (type == ImageType::Sliced && sprite) return DrawSliced(batch, m, r, c);
    if (type == ImageType::Filled) return DrawFilled(batch, m, r, c);
    // Corners run lower left, lower right, upper right, upper left; the two texture coordinates
    // given to DrawQuad belong to the first and third.
    const glm::vec3 q[4] = {At(m, r.xMin(), r.yMin()), At(m, r.xMax(), r.yMin()), At(m, r.xMax(), r.yMax()),
                            At(m, r.xMin(), r.yMax())};
    Texture2D* tex = sprite ? sprite->texture().get() : nullptr;
    batch.DrawQuad(tex, q, sprite ? sprite->uvMin() : glm::vec2(0), sprite ? sprite->uvMax() : glm::vec2(1), c);
}

// Draws up to nine quads on a 3 by 3 grid. Needs a sprite with a texture, as both are dereferenced
// here; Draw checks the sprite before calling.
void Image::DrawSliced(SpriteBatch& batch, const glm::mat4& m, const Rect& r, Color32 c) {
    const glm::vec4 b = sprite->border();  // left, bottom, right, top in sprite pixels
    // Converts border pixels to rectangle units: at 200 pixels per unit a border of 10 pixels
    // becomes 5 units, at 100 it stays 10.
    const float unit = 100.0f / sprite->pixelsPerUnit();
    float l = b.x * unit, bo = b.y * unit, ri = b.z * unit, t = b.w * unit;
    // Borders shrink together when the rectangle is smaller than both.
    if (l + ri > r.width && l + ri > 0) {
        // Left and right borders of 30 each in a width of 40 are scaled by 2/3 to 20 each, which
        // leaves the middle column no width.
        const float k = r.width / (l + ri);
        l *= k;
        ri *= k;
    }
    if (bo + t > r.height && bo + t > 0) {
        const float k = r.height / (bo + t);
        bo *= k;
        t *= k;
    }
    const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - ri, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bo, r.yMax() - t, r.yMax()};
    const glm::vec2 uv0 = sprite->uvMin(), uv1 = sprite->uvMax();
    const Rect sr = sprite->rect();
    const float tw = static_cast<float>(sprite->texture()->width()), th = static_cast<float>(sprite->texture()->height());
    // The texture is cut at the unscaled borders, so a corner squeezed on screen still shows its
    // whole border art.
    const float us[4] = {uv0.x, (sr.x + b.x) / tw, (sr.xMax() - b.z) / tw, uv1.x};
    const float vs[4] = {uv0.y, (sr.y + b.y) / th, (sr.yMax() - b.w) / th, uv1.y};
    Texture2D* tex = sprite->texture().get();
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Skips cells without area, such as the outer ones of a sprite with no border on that
            // side.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            const glm::vec3 q[4] = {At(m, xs[i], ys[j]), At(m, xs[i + 1], ys[j]), At(m, xs[i + 1], ys[j + 1]),
                                    At(m, xs[i], ys[j + 1])};
            batch.DrawQuad(tex, q, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c);
        }
    }
}

void Image::DrawFilled(SpriteBatch& batch, const glm::mat4& m, const Rect& r, Color32 c) {
    if (fillAmount_ <= 0) return;
    Texture2D* tex = sprite ? sprite->texture().get() : nullptr;
    const glm::vec2 uv0 = sprite ? sprite->uvMin() : glm::vec2(0), uv1 = sprite ? sprite->uvMax() : glm::vec2(1);
    // Maps a local point to its place in the full rectangle's texture, so a partial fill crops the
    // picture instead of squeezing it.
    auto uvAt = [&](float x, float y) {
        const float fx = r.width > 0 ? (x - r.x) / r.width : 0, fy = r.height > 0 ? (y - r.y) / r.height : 0;
        return glm::vec2(uv0.x + (uv1.x - uv0.x) * fx, uv0.y + (uv1.y - uv0.y) * fy);
    };
    if (fillMethod != FillMethod::Radial360) {
        Rect f = r;
        if (fillMethod == FillMethod::Horizontal) {
            f.width = r.width * fillAmount_;
            // Origin 1 moves the part to the far side: a quarter of a rectangle from 0 to 200
            // covers 150 to 200. Other origins fill from the near side.
            if (fillOrigin == 1) f.x = r.xMax() - f.width;
        } else {
            f.height = r.height * fillAmount_;
            if (fillOrigin == 1) f.y = r.yMax() - f.height;
        }
        const glm::vec3 q[4] = {At(m, f.xMin(), f.yMin()), At(m, f.xMax(), f.yMin()), At(m, f.xMax(), f.yMax()),
                                At(m, f.xMin(), f.yMax())};
        batch.DrawQuad(tex, q, uvAt(f.xMin(), f.yMin()), uvAt(f.xMax(), f.yMax()), c);
        return;
    }
    // Radial: a fan from the centre over the swept part of the rectangle's outline.
    const float pi = std::numbers::pi_v<float>;
    const float startAngles[4] = {-pi / 2, 0, pi / 2, pi};  // bottom, right, top, left
    const float start = startAngles[std::clamp(fillOrigin, 0, 3)];
    // Angles grow counterclockwise, so a clockwise sweep is negative: a quarter from the bottom
    // runs from -pi/2 to -pi, which is the left side.
    const float sweep = fillAmount_ * 2 * pi * (fillClockwise ? -1.0f : 1.0f);
    const glm::vec2 ctr = r.center();
    const glm::vec2 half = r.size() * 0.5f;
    // Follows a ray from the centre at angle a to the first side it meets. With half sizes 50 and
    // 25, angle 0 stops after 50. A ray nearly parallel to a side gets a huge distance to it
    // instead of a division by almost zero.
    auto edge = [&](float a) {
        const glm::vec2 d(std::cos(a), std::sin(a));
        const float sx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
        const float sy = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
        return ctr + d * std::min(sx, sy);
    };
    constexpr int kSteps = 8;  // per quarter turn, plus the corners below
    // A quarter fill takes 8 steps and a full one 32; a tiny fill still gets one.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (pi / 2) * kSteps)));
    glm::vec2 prev = edge(start);
    for (int i = 1; i <= steps; ++i) {
        const float a0 = start + sweep * static_cast<float>(i - 1) / steps;
        const float a1 = start + sweep * static_cast<float>(i) / steps;
        // A corner between the two angles splits the step so the outline stays on the rectangle.
        glm::vec2 points[3];
        int n = 0;
        const float corner = std::atan2(half.y, half.x);
        const float cornerAngles[4] = {corner, pi - corner, pi + corner, 2 * pi - corner};
        for (float ca : cornerAngles) {
            // Corner angles lie between 0 and 2 pi, but the sweep can reach from -5/2 pi up to 3
            // pi, so whole turns are added or taken off to find a match.
            for (int turn = -2; turn <= 2 && n < 1; ++turn) {
                const float a = ca + turn * 2 * pi;
                // Strict comparisons leave out a corner that falls exactly on a step's end, where
                // edge(a1) already gives the point.
                if ((a > std::min(a0, a1) && a < std::max(a0, a1))) points[n++] = edge(a);
            }
        }
        // Goes in after the corner, because the triangles must follow the outline in sweep order.
        points[n++] = edge(a1);
        for (int k = 0; k < n; ++k) {
            const glm::vec2 p = points[k];
            SpriteVertex v[3] = {{At(m, ctr.x, ctr.y), uvAt(ctr.x, ctr.y), c},
                                 {At(m, prev.x, prev.y), uvAt(prev.x, prev.y), c},
                                 {At(m, p.x, p.y), uvAt(p.x, p.y), c}};
            batch.DrawTriangle(tex, v);
            // The next triangle starts at this point, which leaves no gap between neighbours in
            // the fan.
            prev = p;
        }
    }
}

void Image::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Resource("sprite", sprite);
    v.Enum("imageType", type, kTypes);  // "type" names the component in templates
    v.Enum("fillMethod", fillMethod, kFills);
    v.Field("fillOrigin", fillOrigin);
    v.Field("fillClockwise", fillClockwise);
    v.Field("fillAmount", fillAmount_);
    v.Field("preserveAspect", preserveAspect);
}

} // namespace Engine
