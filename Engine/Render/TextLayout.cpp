/*
 * Turns code points into positioned glyph quads. BreakLines splits the text into index ranges with
 * widths, Measure reduces those to a size, BestFitSize repeats Measure at falling sizes, and
 * Layout places the glyphs of the lines that stay visible. Widths come from the font at the
 * requested size, while glyph images come from an atlas of whole pixel size and are scaled back.
 */
#include "Engine/Render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "Engine/Render/Font.h"

namespace Engine {

// Lines are half-open ranges [begin, end) into text. With advances of 10 and a wrap width of 35,
// "ab cd" would reach 40 at 'c', so it splits at the space into [0, 2) and [3, 5), both 20 wide.
// Empty text still gives one empty line.
void TextLayout::BreakLines(const Font& font, const std::vector<uint32_t>& text, float fontSize, float wrapWidth,
                            std::vector<Line>& lines) {
    lines.clear();
    size_t lineStart = 0;
    float width = 0;
    size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint32_t c = text[i];
        if (c == '\n') {
            lines.push_back({lineStart, i, width});
            lineStart = i + 1;
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        const float adv = font.Advance(c, fontSize);
        // A space never forces a break, and i > lineStart keeps a character wider than wrapWidth
        // from leaving an empty line before it.
        if (wrapWidth > 0 && c != ' ' && width + adv > wrapWidth + 1e-3f && i > lineStart) {
            if (lastSpace != SIZE_MAX && lastSpace > lineStart) {
                lines.push_back({lineStart, lastSpace, widthAtSpace});
                lineStart = lastSpace + 1;
                width = 0;
                // The letters since the space were counted on the old line, so the new line's
                // width is summed afresh from them.
                for (size_t k = lineStart; k < i; ++k) width += font.Advance(text[k], fontSize);
            } else {
                lines.push_back({lineStart, i, width});
                lineStart = i;
                width = 0;
            }
            lastSpace = SIZE_MAX;
        }
        if (c == ' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        width += adv;
    }
    lines.push_back({lineStart, text.size(), width});
    // Trailing spaces take no room at the end of a line.
    for (auto& l : lines) {
        while (l.end > l.begin && text[l.end - 1] == ' ') {
            l.width -= font.Advance(' ', fontSize);
            --l.end;
        }
    }
}

glm::vec2 TextLayout::Measure(const Font& font, const std::vector<uint32_t>& text, float fontSize, float wrapWidth,
                              float lineSpacing) {
    std::vector<Line> lines;
    BreakLines(font, text, fontSize, wrapWidth, lines);
    float w = 0;
    for (const auto& l : lines) w = std::max(w, l.width);
    return {w, static_cast<float>(lines.size()) * font.LineHeight(fontSize) * lineSpacing};
}

int TextLayout::BestFitSize(const Font& font, const std::vector<uint32_t>& text, glm::vec2 size, int minSize,
                            int maxSize, HorizontalWrapMode wrap, float lineSpacing) {
    if (maxSize < minSize) std::swap(maxSize, minSize);
    // Sizes are tried from the top down, so the first fit is the largest. minSize itself is
    // returned without being measured.
    for (int s = maxSize; s > minSize; --s) {
        const glm::vec2 m = Measure(font, text, static_cast<float>(s), wrap == HorizontalWrapMode::Wrap ? size.x : 0.0f,
                                    lineSpacing);
        if (m.x <= size.x + 1e-3f && m.y <= size.y + 1e-3f) return s;
    }
    return minSize;
}

glm::vec2 TextLayout::Layout(Font& font, const std::vector<uint32_t>& text, const Rect& rect, const TextSettings& s,
                             std::vector<TextQuad>& out) {
    out.clear();
    static thread_local std::vector<Line> lines;
    const float size = s.fontSize;
    BreakLines(font, text, size, s.horizontalOverflow == HorizontalWrapMode::Wrap ? rect.width : 0.0f, lines);
    const float lineHeight = font.LineHeight(size) * s.lineSpacing;
    size_t visible = lines.size();
    // A height of 50 with lines of 20 keeps two lines. The small tolerance saves the last line
    // when rounding puts the height just under a whole multiple.
    if (s.verticalOverflow == VerticalWrapMode::Truncate && lineHeight > 0) {
        visible = std::min(visible, static_cast<size_t>(std::floor((rect.height + 1e-3f) / lineHeight)));
    }
    float blockWidth = 0;
    for (size_t i = 0; i < visible; ++i) blockWidth = std::max(blockWidth, lines[i].width);
    const float blockHeight = static_cast<float>(visible) * lineHeight;
    const int a = static_cast<int>(s.alignment);
    // Relies on TextAnchor listing its values row by row, three to a row: LowerCenter is 7, giving
    // row 2 and column 1.
    const int row = a / 3, col = a % 3;
    float top = rect.yMax();
    if (row == 1) top = rect.center().y + blockHeight * 0.5f;
    if (row == 2) top = rect.yMin() + blockHeight;

    Font::Atlas& atlas = font.AtlasFor(std::max(1, static_cast<int>(std::lround(size * s.pixelsPerUnit))));
    const float k = size / static_cast<float>(atlas.size());  // atlas pixels to rectangle units
    const float ascent = font.Ascent(size);
    // Spare line height is split evenly above and below the glyphs. For a line height of 20,
    // ascent 12 and descent -4, lead is 2 and the baseline lies 14 below the line's top.
    const float lead = (lineHeight - (font.Ascent(size) - font.Descent(size))) * 0.5f;
    for (size_t li = 0; li < visible; ++li) {
        const Line& l = lines[li];
        float x = rect.xMin();
        if (col == 1) x = rect.center().x - l.width * 0.5f;
        if (col == 2) x = rect.xMax() - l.width;
        const float baseline = top - static_cast<float>(li) * lineHeight - lead - ascent;
        for (size_t i = l.begin; i < l.end; ++i) {
            const uint32_t c = text[i];
            const Font::Glyph& g = atlas.Get(c);
            const float adv = font.Advance(c, size);
            if (g.drawable()) {
                const glm::vec2 at(static_cast<float>(g.atlasX), static_cast<float>(g.atlasY));
                out.push_back({{x + g.x0 * k, baseline + g.y0 * k},
                               {x + g.x1 * k, baseline + g.y1 * k},
                               at,
                               at + glm::vec2(static_cast<float>(g.atlasWidth), static_cast<float>(g.atlasHeight))});
            }
            // Glyphs with nothing to draw, which add no quad, still move the pen.
            x += adv;
        }
    }
    return {blockWidth, blockHeight};
}

} // namespace Engine
