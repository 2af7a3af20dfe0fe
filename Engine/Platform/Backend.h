#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Texture2D;

enum class BackendKind { Windowed, Headless, Offscreen };

std::string_view BackendName(BackendKind kind);

struct WindowSettings {
    std::string title = "Physics toys";
    // Portrait, the phone's 9:21 shape.
    int width = 450;
    int height = 1050;
    bool resizable = true;
    bool fullScreen = false;
};

// The seam between the frame loop and the platform: a window with GL, an offscreen GL context,
// or nothing at all. Device input goes to Engine::Input, the drawable size to Engine::Screen.
class Backend {
public:
    virtual ~Backend();

    static std::unique_ptr<Backend> Create(BackendKind kind);
    // The backend that was initialised last and is still alive (nullptr when none).
    static Backend* current();

    virtual BackendKind kind() const = 0;
    // False when the platform cannot provide what the backend needs; initFailure() then says why
    // (the caller decides how to report it).
    virtual bool Init(const WindowSettings& settings) = 0;
    const std::string& initFailure() const { return initFailure_; }
    virtual void Shutdown() = 0;
    // Whether frames are drawn (a GL context is current).
    virtual bool hasGraphics() const = 0;
    // Reads pending device events into Input; returns false when the user asked to quit.
    virtual bool PollEvents() = 0;
    // Shows the drawn frame (swap), then waits for the target frame rate's pace where it has one.
    virtual void Present() = 0;
    // Switches a window to full screen on its display or back (the player's F11).
    virtual void SetFullScreen(bool on) { (void)on; }
    // Reads the last drawn frame into a texture (bottom row first); false without graphics.
    virtual bool ReadPixels(Texture2D& out);

protected:
    void MakeCurrent();
    void ClearCurrent();
    // Records why Init failed; returns false for Init to return.
    bool FailInit(std::string reason);

private:
    std::string initFailure_;
};

} // namespace Engine
