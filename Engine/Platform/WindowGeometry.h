#pragma once
#include <glm/vec2.hpp>

namespace Engine {

// A window as the platform reports it: its size in screen coordinates (what mouse events use,
// y down) and its drawable in pixels (what GL draws into, the game's Screen and the viewport).
// The two differ on high-density displays.
struct WindowGeometry {
    int windowWidth = 1, windowHeight = 1;
    int pixelWidth = 1, pixelHeight = 1;

    // A drawable that is not known yet (0) is taken to be the window; nothing is smaller than 1.
    static WindowGeometry From(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    // A point in window coordinates (from the top left) as pixels from the bottom left.
    glm::vec2 WindowToPixels(float x, float y) const;
    // A point given as fractions of the window (from the top left), as touch events give it.
    glm::vec2 NormalizedToPixels(float x, float y) const;

    bool operator==(const WindowGeometry&) const = default;
};

} // namespace Engine
