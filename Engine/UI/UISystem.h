#pragma once
#include <glm/vec2.hpp>

namespace Engine {

class Canvas;
class GameObject;
class Graphic;
class SpriteBatch;

// The retained UI's passes over every enabled canvas: layout (scalers, canvas rectangles, safe
// areas, rect transforms, layout groups, size fitters), drawing in canvas order with clipping
// and group alpha, and the pointer test that finds the top-most raycast target.
class UISystem {
public:
    static void UpdateLayout();
    static void Draw(SpriteBatch& batch);
    // The top-most graphic under a screen point (pixels, y up) that stops pointers; null if none.
    static Graphic* Raycast(glm::vec2 screen);
    // Hooks Draw into the frame's overlays (once).
    static void InstallDrawing();
};

} // namespace Engine
