#pragma once
#include <vector>

#include "Engine/Scene/Behaviour.h"

namespace Engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

// The root of a UI tree, drawn over the world. Root canvases (and nested ones that override
// sorting) are drawn from low to high sortingOrder, ties in the order they were enabled. A root
// canvas covers the screen: its rectangle is the screen size divided by scaleFactor and its
// world units are screen pixels. Screen-space-camera canvases are drawn the same way, over
// the cameras' picture.
class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;

    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float s) { scaleFactor_ = s > 0 ? s : 1.0f; }
    bool isRootCanvas() const;
    // The canvas whose drawing order this one follows (itself when root or overriding).
    Canvas* sortingCanvas() const;
    uint64_t enableSerial() const { return serial_; }

    static const std::vector<Canvas*>& all();
    // Places a root canvas over the screen (the layout pass calls it).
    void FitToScreen();

    void VisitFields(FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float scaleFactor_ = 1.0f;
    uint64_t serial_ = 0;
};

} // namespace Engine
