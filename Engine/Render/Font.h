#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Render/Texture2D.h"

namespace Engine {

// A TrueType font (stb_truetype). Sizes are em sizes in pixels. A glyph atlas is built once per
// size, on first use, covering Latin (with Vietnamese), Cyrillic and common punctuation;
// code points outside it draw as '?'. Measuring needs no atlas.
class Font {
public:
    struct Glyph {
        // Quad relative to the pen on the baseline, pixels with y up.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
    };
    struct Atlas {
        int size = 0;
        std::shared_ptr<Texture2D> texture;
        std::unordered_map<uint32_t, Glyph> glyphs;
        const Glyph* Find(uint32_t codepoint) const;
    };

    static std::shared_ptr<Font> LoadFromFile(const std::string& path);
    static std::shared_ptr<Font> FromMemory(std::vector<uint8_t> bytes);
    // DejaVu Sans from the resources folder, loaded once.
    static std::shared_ptr<Font> Default();

    std::string name;

    const Atlas& AtlasFor(int size);
    int atlasCount() const { return static_cast<int>(atlases_.size()); }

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
