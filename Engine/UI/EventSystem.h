#pragma once
#include <vector>

#include "Engine/UI/PointerEventData.h"

namespace Engine {

class GameObject;

// Turns the frame's touches (the mouse is touch 0) into pointer events on the UI: down on the
// top-most raycast target's handler, up and click (when released over the object pressed),
// and drags once the pointer has moved `dragThreshold` pixels, which cancel a pending click on
// another object.
class EventSystem {
public:
    static float dragThreshold;

    // Runs after Input::Update each frame.
    static void Process();
    // Whether the pointer (a touch's fingerId; -1 for the mouse) is over a raycast target.
    static bool IsPointerOverGameObject(int pointerId = -1);
    // The gate for taps on the world: exactly one touch is down and it is not over the UI.
    static bool IsSingleTouchOffUI();
    static GameObject* currentSelectedGameObject();
    // Forgets every pointer (tests, scene resets).
    static void Reset();

    // Sends an event to the first object from `go` up its parents that handles it; returns it.
    template <class Handler, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, F call);
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* go);
    template <class Handler, class F>
    static bool Execute(GameObject* go, F call);
};

} // namespace Engine

#include "Engine/UI/EventSystemImpl.h"
