/*
 * Gives a camera target its GL objects lazily: the constructor only records the size, and the
 * first bind creates the texture, framebuffer and optional depth buffer. Later binds reuse them
 * while the context generation still matches. Release drops them, and a later bind makes them
 * again. The active pointer is separate state that binding neither reads nor changes.
 */
#include "Engine/Render/RenderTexture.h"

#include <algorithm>
#include <epoxy/gl.h>

#include "Engine/Core/Debug.h"
#include "Engine/Render/Graphics.h"

namespace Engine {
namespace {
// Not owned; Release clears it, so a destroyed texture is not left active.
RenderTexture* g_active = nullptr;
} // namespace

// Sizes below 1 become 1, so the texture is never asked for with an empty or negative size.
RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), depthBits_(depthBits) {}

RenderTexture::~RenderTexture() { Release(); }

RenderTexture* RenderTexture::active() { return g_active; }
void RenderTexture::SetActive(RenderTexture* rt) { g_active = rt; }

void RenderTexture::Release() {
    if (g_active == this) g_active = nullptr;
    // GL names mean something only in the context that made them. After a context change the same
    // numbers may belong to other objects, so they are forgotten without a delete.
    if (fbo_ != 0 && Graphics::HasContext() && generation_ == Graphics::contextGeneration()) {
        glDeleteFramebuffers(1, &fbo_);
        glDeleteTextures(1, &color_);
        if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    }
    fbo_ = color_ = depthBuffer_ = 0;
}

bool RenderTexture::BindFramebuffer() {
    if (!Graphics::HasContext()) return false;
    if (fbo_ != 0 && generation_ != Graphics::contextGeneration()) fbo_ = color_ = depthBuffer_ = 0;
    if (fbo_ == 0) {
        // Recorded before anything is made, so that the Release on the failure path below sees a
        // matching generation and deletes the objects.
        generation_ = Graphics::contextGeneration();
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // There is one mip level, and GL's default minifying filter expects a full chain; without
        // this the texture would be incomplete when sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        // Any positive depth gives the same 24-bit buffer; zero or less gives none.
        if (depthBits_ > 0) {
            glGenRenderbuffers(1, &depthBuffer_);
            glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Debug::LogError("RenderTexture: the driver refused a " + std::to_string(width_) + "x" + std::to_string(height_) +
                            " framebuffer");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            Release();
            return false;
        }
        return true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
}

} // namespace Engine
