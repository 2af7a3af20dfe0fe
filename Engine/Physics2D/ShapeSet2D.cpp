/*
 * Turns circles, boxes and polygons into convex pieces in a body's frame, held in a small fixed
 * array. Each input goes through the map first and is checked afterwards, so a collapsing or
 * non-finite map is caught too. A piece that fails, or finds the array full, only raises the
 * refused count; a slot is taken once all checks have passed.
 */
#include "Engine/Physics2D/ShapeSet2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_common.h>

namespace Engine {
namespace {

// Positive when o, a, b turn left, negative when they turn right, zero when they lie on one line.
float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool Finite(glm::vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

} // namespace

void ShapeSet2D::AddCircle(const Affine2D& map, glm::vec2 center, float radius) {
    // The lengths of the map's columns are its axis scales: with 2 and 3, a radius of 0.5 becomes
    // 1.5.
    const float scale = std::max(std::hypot(map.c0.x, map.c0.y), std::hypot(map.c1.x, map.c1.y));
    const float r = radius * scale;
    const glm::vec2 c = map.Apply(center);
    if (count_ >= kMaxShapes || !(r > 0) || !std::isfinite(r) || !Finite(c)) {
        ++refused_;
        return;
    }
    Shape& s = shapes_[count_++];
    s.circle = true;
    s.center = c;
    s.radius = r;
    s.count = 0;
}

void ShapeSet2D::AddPolygon(const Affine2D& map, const glm::vec2* points, int count) {
    // The count must be checked before the loop below, which fills an array of kMaxVertices.
    if (count_ >= kMaxShapes || count < 3 || count > kMaxVertices) {
        ++refused_;
        return;
    }
    // Weld as the engine does (closer than half its slop), then take the convex hull
    // (monotone chain): mirrored input comes out counter-clockwise like any other.
    glm::vec2 welded[kMaxVertices];
    int n = 0;
    const float weld = 0.5f * b2_linearSlop;
    for (int i = 0; i < count; ++i) {
        const glm::vec2 p = map.Apply(points[i]);
        if (!Finite(p)) {
            ++refused_;
            return;
        }
        bool unique = true;
        for (int j = 0; j < n && unique; ++j) {
            const glm::vec2 d = p - welded[j];
            unique = d.x * d.x + d.y * d.y >= weld * weld;
        }
        if (unique) welded[n++] = p;
    }
    // At most 8 points: an insertion sort by x, then y.
    for (int i = 1; i < n; ++i) {
        const glm::vec2 p = welded[i];
        int j = i;
        for (; j > 0 && (p.x < welded[j - 1].x || (p.x == welded[j - 1].x && p.y < welded[j - 1].y)); --j) welded[j] = welded[j - 1];
        welded[j] = p;
    }
    // The lower chain adds at most n points and the upper n - 1, so 8 points need at most 15
    // entries.
    glm::vec2 hull[2 * kMaxVertices];
    int m = 0;
    // Lower chain, left to right. Popping on zero as well drops middle points of straight edges:
    // of (0,0), (1,0), (2,0) only the ends stay.
    for (int i = 0; i < n; ++i) {
        while (m >= 2 && Cross(hull[m - 2], hull[m - 1], welded[i]) <= 0) --m;
        hull[m++] = welded[i];
    }
    // Upper chain, right to left; `lower` keeps it from popping the end of the lower chain.
    for (int i = n - 2, lower = m + 1; i >= 0; --i) {
        while (m >= lower && Cross(hull[m - 2], hull[m - 1], welded[i]) <= 0) --m;
        hull[m++] = welded[i];
    }
    m = std::max(0, m - 1);  // the last point repeats the first
    float area = 0;
    for (int i = 0; i < m; ++i) {
        const glm::vec2 a = hull[i], b = hull[(i + 1) % m];
        // Sums twice the signed area; a unit square gives 2, halved in the test below.
        area += a.x * b.y - a.y * b.x;
    }
    // The engine asserts on hulls of fewer than 3 corners or without area.
    if (m < 3 || !(area * 0.5f > 1e-5f)) {
        ++refused_;
        return;
    }
    Shape& s = shapes_[count_++];
    // Center and radius are not written here, so they mean something only when circle is true.
    s.circle = false;
    s.count = m;
    std::copy(hull, hull + m, s.points);
}

void ShapeSet2D::AddBox(const Affine2D& map, glm::vec2 center, glm::vec2 size) {
    const glm::vec2 h = 0.5f * size;
    const glm::vec2 corners[4] = {center + glm::vec2(-h.x, -h.y), center + glm::vec2(h.x, -h.y),
                                  center + glm::vec2(h.x, h.y), center + glm::vec2(-h.x, h.y)};
    AddPolygon(map, corners, 4);
}

} // namespace Engine
