#pragma once
#include <glm/vec2.hpp>

#include "Engine/Scene/Object.h"

namespace Engine {

class GameObject;

// What a pointer (a touch, or the mouse as pointer 0) is doing over the UI.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0, 0};
    glm::vec2 delta{0, 0};
    glm::vec2 pressPosition{0, 0};
    ObjectRef<GameObject> pointerPress;      // receives up and click
    ObjectRef<GameObject> rawPointerPress;   // what was under the pointer at the press
    ObjectRef<GameObject> pointerDrag;       // receives the drag events
    ObjectRef<GameObject> pointerCurrentRaycast;
    ObjectRef<GameObject> pointerEnter;      // the object the pointer is over
    bool eligibleForClick = false;
    bool dragging = false;
    bool used = false;
    int clickCount = 0;
    void Use() { used = true; }
};

} // namespace Engine
