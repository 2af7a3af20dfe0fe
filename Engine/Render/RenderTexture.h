#pragma once
#include <cstdint>

namespace Engine {

// An image that cameras draw into: a colour texture with a 24-bit depth buffer. `active` is
// only the source that Texture2D::ReadPixels reads; drawing goes where the cameras say.
class RenderTexture {
public:
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depthBits_; }

    static RenderTexture* active();
    static void SetActive(RenderTexture* rt);

    // Makes the GL objects when needed and binds the framebuffer for drawing and reading.
    // False without a context or when the driver refuses the framebuffer.
    bool BindFramebuffer();
    unsigned colorTexture() const { return color_; }
    // Forgets the active one if it is this (before it goes).
    void Release();

private:
    int width_, height_, depthBits_;
    unsigned fbo_ = 0, color_ = 0, depthBuffer_ = 0;
    uint64_t generation_ = 0;
};

} // namespace Engine
