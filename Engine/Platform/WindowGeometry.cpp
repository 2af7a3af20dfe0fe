/*
 * Turns pointer positions measured from the top left, y down, into drawable pixels measured from
 * the bottom left, y up.
 */
#include "Engine/Platform/WindowGeometry.h"

#include <algorithm>

namespace Engine {

WindowGeometry WindowGeometry::From(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    WindowGeometry g;
    g.windowWidth = std::max(windowWidth, 1);
    g.windowHeight = std::max(windowHeight, 1);
    // If either drawable size is missing, the window replaces both, so the two never mix sources.
    const bool known = drawableWidth > 0 && drawableHeight > 0;
    g.pixelWidth = known ? drawableWidth : g.windowWidth;
    g.pixelHeight = known ? drawableHeight : g.windowHeight;
    return g;
}

glm::vec2 WindowGeometry::WindowToPixels(float x, float y) const {
    const float sx = static_cast<float>(pixelWidth) / static_cast<float>(windowWidth);
    const float sy = static_cast<float>(pixelHeight) / static_cast<float>(windowHeight);
    // With an 800x600 window and a 1600x1200 drawable, (100, 50) becomes (200, 1200 - 100) = (200,
    // 1100).
    return {x * sx, static_cast<float>(pixelHeight) - y * sy};
}

glm::vec2 WindowGeometry::NormalizedToPixels(float x, float y) const {
    return {x * static_cast<float>(pixelWidth), (1.0f - y) * static_cast<float>(pixelHeight)};
}

} // namespace Engine
