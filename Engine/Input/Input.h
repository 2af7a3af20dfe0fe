#pragma once
#include <cstdint>
#include <vector>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Input/KeyCode.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0, 0};       // pixels, y growing upward
    glm::vec2 deltaPosition{0, 0};  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// One raw event from a device or a script. Positions are pixels with y growing upward.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp };
    Kind kind = Kind::PointerMove;
    int pointerId = 0;  // the mouse is pointer 0
    glm::vec2 position{0, 0};
    KeyCode key = KeyCode::None;
};

// Anything that replaces the device (scripts in tests and demos). Polled once per frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(std::vector<InputEvent>& out) = 0;
};

// Pointer, touch and key state for one frame. Events queued between two frames are applied at
// the start of the next (Update); a press and a release that arrive in the same frame are spread
// over two frames so that both are seen.
class Input {
public:
    // --- Per-frame state (the game reads these) ---
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec3 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // The device's gyroscope switch; a desktop has none, so it only keeps the setting.
    static bool gyroEnabled();
    static void SetGyroEnabled(bool on);
    static bool gyroSupported() { return false; }

    // --- Feeding (backends, scripts, tests) ---
    static void QueueEvent(const InputEvent& e);
    // While a source is set, device events are ignored and the source is polled instead.
    static void SetSource(InputSource* source);
    static InputSource* source();
    // Applies the queued events: step 1 of the frame.
    static void Update();
    static void Reset();
    // True for events the device gives (backends check before queueing).
    static bool acceptsDeviceEvents();
};

} // namespace Engine
