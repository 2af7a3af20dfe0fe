#pragma once
#include <cstdint>
#include <vector>
#include <glm/vec2.hpp>

#include "Engine/Render/Rect.h"

namespace Engine {

class Font;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
// Member names of TextAnchor, as templates spell them.
struct TextAnchorName {
    TextAnchor value;
    const char* name;
};
inline constexpr TextAnchorName kTextAnchorNames[] = {
    {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
    {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
    {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
    {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
    {TextAnchor::LowerRight, "LowerRight"},
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
    float fontSize = 14;  // em size in the rectangle's units
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;
    // Units of the rectangle per atlas pixel (the canvas scale): glyphs come from the atlas of
    // size round(fontSize * pixelsPerUnit) so that text stays sharp on a scaled canvas.
    float pixelsPerUnit = 1.0f;
};

struct TextQuad {
    glm::vec2 min, max;
    // The glyph's rectangle in its atlas texture, in pixels: uvs come from the texture's size at
    // draw time, since the atlas may grow after the layout.
    glm::vec2 atlasMin, atlasMax;
};

// Lays text out in a rectangle: lines broken at spaces (a word longer than the width is broken
// between letters), '\n' forced breaks, alignment, and truncation of lines that do not fit.
class TextLayout {
public:
    // Quads for the visible glyphs; returns the size of the laid-out block.
    static glm::vec2 Layout(Font& font, const std::vector<uint32_t>& text, const Rect& rect, const TextSettings& s,
                            std::vector<TextQuad>& out);
    // Width and height of the text at a size (no wrapping when wrapWidth <= 0).
    static glm::vec2 Measure(const Font& font, const std::vector<uint32_t>& text, float fontSize, float wrapWidth,
                             float lineSpacing = 1.0f);
    // The largest whole size in [minSize, maxSize] at which the text fits the rectangle
    // (minSize when none does).
    static int BestFitSize(const Font& font, const std::vector<uint32_t>& text, glm::vec2 size, int minSize,
                           int maxSize, HorizontalWrapMode wrap, float lineSpacing = 1.0f);

private:
    struct Line {
        size_t begin, end;
        float width;
    };
    static void BreakLines(const Font& font, const std::vector<uint32_t>& text, float fontSize, float wrapWidth,
                           std::vector<Line>& lines);
};

} // namespace Engine
