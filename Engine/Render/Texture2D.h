#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Engine/Render/Color.h"
#include "Engine/Render/Rect.h"

namespace Engine {

enum class FilterMode { Point, Bilinear };
enum class TextureFormat { RGBA32 };

// A CPU-side RGBA32 image with an optional GL copy. Row 0 is the bottom row (texture space has
// v growing upward); PNG encoding and decoding flip to the file's top-first order.
// The GL texture is made once and re-allocated only when the size changes; Apply uploads the
// whole image, ApplyRegion just the changed part.
class Texture2D {
public:
    Texture2D(int width, int height, FilterMode filter = FilterMode::Point);
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return TextureFormat::RGBA32; }
    FilterMode filterMode() const { return filter_; }
    void SetFilterMode(FilterMode mode);

    std::string name;

    // Raw pixels, width*height, bottom row first. Writes reach the GPU on the next Apply.
    std::span<Color32> GetRawTextureData() { return pixels_; }
    std::span<const Color32> GetRawTextureData() const { return pixels_; }
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    std::vector<Color32> GetPixels32() const { return pixels_; }
    // Takes exactly width*height pixels; other sizes are refused with an error.
    bool SetPixels32(std::span<const Color32> pixels);
    void Fill(Color32 c);

    void Apply();
    void ApplyRegion(int x, int y, int w, int h);
    // Changes the size (contents cleared to transparent) only when it differs; returns whether it did.
    bool Reinitialize(int width, int height);
    // Copies the pixels of a texture of the same size; false (and nothing copied) otherwise.
    bool CopyFrom(const Texture2D& source);

    // Copies the rectangle (pixels, from the lower left) of RenderTexture::active(), or of the
    // screen when none is active, to (destX, destY) of this image; the part outside either is
    // left out with an error. Apply uploads it. False without a GL context.
    bool ReadPixels(const Rect& source, int destX, int destY);

    std::vector<uint8_t> EncodeToPNG() const;
    // Decodes PNG (or any stb-readable) bytes, resizing to the image; false on bad data.
    bool LoadImage(std::span<const uint8_t> bytes);
    static std::shared_ptr<Texture2D> LoadFromFile(const std::string& path, FilterMode filter = FilterMode::Bilinear);
    bool WritePNG(const std::string& path) const;

    // Binds to the current texture unit, creating and uploading first when needed.
    // Returns false without a GL context.
    bool Bind();
    unsigned glHandle() const { return handle_; }

    // Counters for tests: GL storage allocations and uploads (whole or partial).
    int gpuAllocations() const { return gpuAllocations_; }
    int gpuUploads() const { return gpuUploads_; }

private:
    bool EnsureGpu();
    void Upload(int x, int y, int w, int h);
    void ReleaseGpu();

    int width_ = 0, height_ = 0;
    FilterMode filter_;
    std::vector<Color32> pixels_;
    unsigned handle_ = 0;
    uint64_t generation_ = 0;
    int gpuWidth_ = 0, gpuHeight_ = 0;
    bool dirty_ = true;
    bool filterDirty_ = true;
    int gpuAllocations_ = 0, gpuUploads_ = 0;
};

} // namespace Engine
