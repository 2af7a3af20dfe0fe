#pragma once
#include "Engine/Platform/Backend.h"
#include "Engine/Platform/WindowGeometry.h"

struct SDL_Window;

namespace Engine {

// SDL2 with an OpenGL 3.3 core context: a resizable window, or (offscreen) SDL's offscreen video
// driver, which gives a real context through EGL with no display at all. The drawable's size is
// the Screen's and the viewport's; full screen covers the window's display.
class SdlGlBackend : public Backend {
public:
    explicit SdlGlBackend(bool offscreen) : offscreen_(offscreen) {}
    ~SdlGlBackend() override;

    BackendKind kind() const override { return offscreen_ ? BackendKind::Offscreen : BackendKind::Windowed; }
    bool Init(const WindowSettings& settings) override;
    void Shutdown() override;
    bool hasGraphics() const override { return context_ != nullptr; }
    bool PollEvents() override;
    void Present() override;
    void SetFullScreen(bool on) override;
    bool ReadPixels(Texture2D& out) override;

    const WindowGeometry& geometry() const { return geometry_; }

private:
    void UpdateDrawableSize();
    int FingerSlot(long long fingerId, bool allocate);
    void ReleaseFinger(long long fingerId);

    bool offscreen_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    WindowGeometry geometry_;
    bool fullScreen_ = false;
    // Where the window was before full screen, to go back there.
    int windowedX_ = 0, windowedY_ = 0, windowedWidth_ = 0, windowedHeight_ = 0;
    bool movedForFullScreen_ = false;
    double nextFrameDue_ = 0;
    // Touch fingers mapped to small ids starting at 1 (the mouse is 0).
    long long fingers_[10] = {};
    bool fingerUsed_[10] = {};
};

} // namespace Engine
