/*
 * Keeps an image in CPU memory and mirrors it to a GL texture on demand. Edits change pixels_
 * first; Apply, ApplyRegion and Bind then go through EnsureGpu, which creates or resizes the GL
 * storage and leaves the texture bound for Upload. dirty_ marks an image that still has to be sent
 * whole, and generation_ ties the handle to the context that made it. Loading and encoding work on
 * the CPU pixels alone, so they need no context.
 */
#include "Engine/Render/Texture2D.h"

#include <epoxy/gl.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "Engine/Core/Check.h"
#include "Engine/Core/Debug.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/Graphics.h"
#include "Engine/Render/RenderTexture.h"

namespace Engine {

// Negative sizes become 0. The cast to size_t makes the product wider than int, so large images do
// not overflow it.
Texture2D::Texture2D(int width, int height, FilterMode filter) : filter_(filter) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<size_t>(width_) * height_, Color32(0, 0, 0, 0));
}

Texture2D::~Texture2D() { ReleaseGpu(); }

void Texture2D::ReleaseGpu() {
    // The name is deleted only under the context that made it; in a later context the same number
    // could belong to another texture.
    if (handle_ != 0 && Graphics::HasContext() && generation_ == Graphics::contextGeneration()) {
        glDeleteTextures(1, &handle_);
    }
    handle_ = 0;
    gpuWidth_ = gpuHeight_ = 0;
}

void Texture2D::SetFilterMode(FilterMode mode) {
    if (mode != filter_) {
        filter_ = mode;
        filterDirty_ = true;
    }
}

// Coordinates outside the image read the nearest edge pixel, whereas SetPixel ignores them. An
// empty image gives a default colour.
Color32 Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, std::max(width_ - 1, 0));
    y = std::clamp(y, 0, std::max(height_ - 1, 0));
    if (pixels_.empty()) return {};
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

bool Texture2D::SetPixels32(std::span<const Color32> pixels) {
    if (pixels.size() != pixels_.size()) {
        Debug::LogError("Texture2D: SetPixels32 size does not match the texture");
        return false;
    }
    std::copy(pixels.begin(), pixels.end(), pixels_.begin());
    return true;
}

void Texture2D::Fill(Color32 c) { std::fill(pixels_.begin(), pixels_.end(), c); }

bool Texture2D::Reinitialize(int width, int height) {
    GAME_CHECK(width >= 0 && height >= 0,
               "Texture2D::Reinitialize: negative size " + std::to_string(width) + " x " + std::to_string(height) +
                   "; the texture keeps its size",
               false);
    // An unchanged size keeps the pixels as they are; a caller that wants them cleared must call
    // Fill.
    if (width == width_ && height == height_) return false;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width_) * height_, Color32(0, 0, 0, 0));
    // The GL storage is not touched here: EnsureGpu sees the differing size on the next Apply or
    // Bind and allocates again.
    dirty_ = true;
    return true;
}

bool Texture2D::CopyFrom(const Texture2D& source) {
    if (source.width_ != width_ || source.height_ != height_) {
        Debug::LogError("Texture2D: CopyFrom needs textures of the same size");
        return false;
    }
    pixels_ = source.pixels_;
    dirty_ = true;
    return true;
}

// Leaves the texture bound on success. A new allocation sends all the pixels at once and raises
// gpuAllocations_, which callers compare before and after to avoid a second upload.
bool Texture2D::EnsureGpu() {
    if (!Graphics::HasContext()) return false;
    if (handle_ != 0 && generation_ != Graphics::contextGeneration()) {
        handle_ = 0;  // made under an earlier context: that name is gone with it
        gpuWidth_ = gpuHeight_ = 0;
    }
    if (handle_ == 0) {
        glGenTextures(1, &handle_);
        generation_ = Graphics::contextGeneration();
        // A new GL texture starts with default parameters, whose minifying filter expects mipmaps.
        // Only level 0 is supplied, so the filters must be set before it can be sampled.
        filterDirty_ = true;
        dirty_ = true;
    }
    glBindTexture(GL_TEXTURE_2D, handle_);
    if (filterDirty_) {
        GLint f = filter_ == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        filterDirty_ = false;
    }
    if (gpuWidth_ != width_ || gpuHeight_ != height_) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels_.empty() ? nullptr : pixels_.data());
        gpuWidth_ = width_;
        gpuHeight_ = height_;
        ++gpuAllocations_;
        ++gpuUploads_;
        dirty_ = false;
    }
    return true;
}

// Needs the texture bound and its storage allocated, as EnsureGpu leaves them. The row length and
// skips make GL pick the rectangle out of the full image: in an image 8 wide, a region at (2, 1)
// starts at pixel 10 and its next row at 18.
void Texture2D::Upload(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, width_);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, y);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    // Pixel store settings belong to the context, not the texture, so leaving them set would skew
    // later uploads of other images.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    ++gpuUploads_;
}

void Texture2D::Apply() {
    if (!Graphics::HasContext()) {
        // Without a context the upload is only noted; a later Bind or Apply carries it out.
        dirty_ = true;
        return;
    }
    const int allocsBefore = gpuAllocations_;
    if (!EnsureGpu()) return;
    if (gpuAllocations_ == allocsBefore) Upload(0, 0, width_, height_);  // a fresh allocation already holds the pixels
    dirty_ = false;
}

void Texture2D::ApplyRegion(int x, int y, int w, int h) {
    // Both edges are clamped, not the size, so x = -2 with w = 5 leaves columns 0 to 2. A region
    // wholly outside becomes empty and Upload skips it.
    const int x0 = std::clamp(x, 0, width_), y0 = std::clamp(y, 0, height_);
    const int x1 = std::clamp(x + w, 0, width_), y1 = std::clamp(y + h, 0, height_);
    if (!Graphics::HasContext()) {
        dirty_ = true;
        return;
    }
    const int allocsBefore = gpuAllocations_;
    if (!EnsureGpu()) return;
    if (gpuAllocations_ != allocsBefore) return;
    // An earlier whole-image change is still waiting, so sending just the region would leave the
    // rest of the GL copy stale.
    if (dirty_) {
        Upload(0, 0, width_, height_);
        dirty_ = false;
        return;
    }
    Upload(x0, y0, x1 - x0, y1 - y0);
}

bool Texture2D::Bind() {
    const int allocsBefore = gpuAllocations_;
    if (!EnsureGpu()) return false;
    // Only dirty_ triggers an upload here. SetPixel, SetPixels32 and Fill do not set it, so on a
    // texture already on the GPU their changes wait for Apply or ApplyRegion.
    if (dirty_ && gpuAllocations_ == allocsBefore) Upload(0, 0, width_, height_);
    dirty_ = false;
    return true;
}

bool Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    if (!Graphics::HasContext()) {
        Debug::LogError("Texture2D: ReadPixels needs a GL context");
        return false;
    }
    RenderTexture* from = RenderTexture::active();
    if (from && !from->BindFramebuffer()) return false;
    if (!from) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const int srcW = from ? from->width() : Screen::width(), srcH = from ? from->height() : Screen::height();
    int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
    int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
    // Clip to the source, then to this image, moving the destination with the source.
    const int x0 = std::max({sx, 0, sx - destX}), y0 = std::max({sy, 0, sy - destY});
    const int x1 = std::min({sx + w, srcW, sx + (width_ - destX)}), y1 = std::min({sy + h, srcH, sy + (height_ - destY)});
    if (x0 != sx || y0 != sy || x1 != sx + w || y1 != sy + h) {
        Debug::LogError("Texture2D: ReadPixels rectangle reaches outside the source or this texture; only the inside is read");
    }
    if (x1 > x0 && y1 > y0) {
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // Rows are written with this image's full width as stride, so a narrower block leaves the
        // pixels beside it alone. Both GL and pixels_ put the bottom row first, so no flip is
        // needed.
        glPixelStorei(GL_PACK_ROW_LENGTH, width_);
        Color32* at = pixels_.data() + static_cast<size_t>(destY + (y0 - sy)) * width_ + (destX + (x0 - sx));
        glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, at);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        dirty_ = true;
    }
    // Drawing goes to the screen unless a camera says otherwise: never leave a texture bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> out;
    if (width_ == 0 || height_ == 0) return out;
    // PNG rows go top first: start at the last row and step backwards.
    const auto* last = reinterpret_cast<const uint8_t*>(pixels_.data() + static_cast<size_t>(height_ - 1) * width_);
    // The callback has no captures, so the output vector reaches it through the context pointer;
    // each chunk is appended.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* v = static_cast<std::vector<uint8_t>*>(ctx);
            const auto* p = static_cast<const uint8_t*>(data);
            v->insert(v->end(), p, p + size);
        },
        &out, width_, height_, 4, last, -width_ * 4);
    return out;
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return false;
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds, matching the layout of Color32. A failed
    // decode returns before any member changes, so the old image survives.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) return false;
    width_ = w;
    height_ = h;
    pixels_.resize(static_cast<size_t>(w) * h);
    for (int row = 0; row < h; ++row) {
        // Row 0 here is the file's last row: with h = 3, rows 0, 1, 2 come from file rows 2, 1, 0.
        std::memcpy(pixels_.data() + static_cast<size_t>(row) * w, data + static_cast<size_t>(h - 1 - row) * w * 4,
                    static_cast<size_t>(w) * 4);
    }
    stbi_image_free(data);
    dirty_ = true;
    return true;
}

// A file that cannot be opened gives null without a log entry; one that opens but does not decode
// is logged as well.
std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::string& path, FilterMode filter) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto tex = std::make_shared<Texture2D>(0, 0, filter);
    if (!tex->LoadImage(bytes)) {
        Debug::LogError("Texture2D: cannot decode " + path);
        return nullptr;
    }
    return tex;
}

bool Texture2D::WritePNG(const std::string& path) const {
    auto bytes = EncodeToPNG();
    if (bytes.empty()) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // False also covers a path that could not be opened, since the stream is then already in a
    // failed state.
    return static_cast<bool>(out);
}

} // namespace Engine
