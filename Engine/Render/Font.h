#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Render/GlyphShelfPacker.h"
#include "Engine/Render/Texture2D.h"

namespace Engine {

// A TrueType font (stb_truetype). Sizes are em sizes in pixels. Each size has its own glyph atlas,
// made on first use and filled as glyphs are asked for; code points the font lacks draw as '?'.
// Measuring needs no atlas.
class Font {
public:
    struct Glyph {
        // Quad relative to the pen on the baseline, pixels with y up.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float advance = 0;
        // The bitmap's place in the atlas texture, in pixels with row 0 at the bottom. Empty for
        // blank glyphs (space) and for glyphs that found no room: those draw nothing.
        int atlasX = 0, atlasY = 0, atlasWidth = 0, atlasHeight = 0;
        bool drawable() const { return atlasWidth > 0 && atlasHeight > 0; }
    };

    // The glyphs of one pixel size. A glyph is rasterised the first time it is asked for, onto a
    // texture that starts small and doubles (width, then height) when full, up to the font's
    // atlasMaxSide. A glyph keeps its pixel place for the atlas's life; uvs follow from the
    // texture's current size.
    class Atlas {
    public:
        int size() const { return size_; }
        // The texture to draw with. Growing replaces it with a larger copy; the previous one
        // lives until a later frame, so quads already queued with it still draw right.
        Texture2D* texture() const { return texture_.get(); }
        // The glyph of a code point, rasterised on first use; code points the font lacks give
        // the '?' glyph. A glyph that finds no room even at the largest texture is reported
        // once and comes back not drawable.
        const Glyph& Get(uint32_t codepoint);
        // A glyph already in the atlas (no rasterising, no '?' stand-in), or null.
        const Glyph* Find(uint32_t codepoint) const;
        int glyphCount() const { return static_cast<int>(glyphs_.size()); }
        // The glyph's rectangle in the current texture's uv space.
        void Uvs(const Glyph& g, float& u0, float& v0, float& u1, float& v1) const;

        Atlas(const Atlas&) = delete;
        Atlas& operator=(const Atlas&) = delete;

    private:
        friend class Font;
        Atlas(Font& font, int size);
        // Finds room for a w x h bitmap, growing the texture when needed; false when none is left.
        bool Place(int w, int h, int& x, int& y);
        void GrowTexture(int width, int height);
        void DropRetired();

        Font& font_;
        int size_;
        float scale_;
        std::shared_ptr<Texture2D> texture_;
        GlyphShelfPacker packer_;
        std::unordered_map<uint32_t, Glyph> glyphs_;
        std::vector<uint8_t> scratch_;
        std::vector<std::shared_ptr<Texture2D>> retired_;
        long long retiredFrame_ = 0;
    };

    static std::shared_ptr<Font> LoadFromFile(const std::string& path);
    static std::shared_ptr<Font> FromMemory(std::vector<uint8_t> bytes);
    // DejaVu Sans from the resources folder, loaded once.
    static std::shared_ptr<Font> Default();

    std::string name;

    // The atlas of a pixel size (clamped to 1..512), made empty on first use.
    Atlas& AtlasFor(int size);
    int atlasCount() const { return static_cast<int>(atlases_.size()); }
    // Largest side an atlas texture may grow to.
    int atlasMaxSide = 4096;

    float Advance(uint32_t codepoint, float size) const;
    float Ascent(float size) const;
    float Descent(float size) const;  // negative
    float LineHeight(float size) const;

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<uint8_t> bytes_;
    std::map<int, std::unique_ptr<Atlas>> atlases_;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);
void DecodeUtf8(std::string_view text, std::vector<uint32_t>& out);

} // namespace Engine
