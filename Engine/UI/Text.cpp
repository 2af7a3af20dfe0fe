/*
 * Lays text out into glyph quads and draws them from the font's atlas texture. Rebuild compares
 * the inputs of the layout with those of the last build and keeps the quads if none changed, so
 * drawing steady text only transforms and submits them. The quads are in local units, while the
 * scale passed to Rebuild decides the pixel size of the glyphs. Draw must therefore call Rebuild
 * before it reads the quads, the built font or the used size.
 */
#include "Engine/UI/Text.h"

#include <cmath>

#include "Engine/Render/SpriteBatch.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {
namespace {
struct HEntry {
    HorizontalWrapMode value;
    const char* name;
};
constexpr HEntry kH[] = {{HorizontalWrapMode::Wrap, "Wrap"}, {HorizontalWrapMode::Overflow, "Overflow"}};
struct VEntry {
    VerticalWrapMode value;
    const char* name;
};
constexpr VEntry kV[] = {{VerticalWrapMode::Truncate, "Truncate"}, {VerticalWrapMode::Overflow, "Overflow"}};
} // namespace

// Only stores the text; the next Rebuild notices that it differs from builtText_.
void Text::SetText(std::string_view text) { text_ = std::string(text); }

Font* Text::ResolveFont() {
    // The default font is stored in the public field, so later calls and VisitFields see it as
    // well.
    if (!font) font = Font::Default();
    return font.get();
}

void Text::Rebuild(float pixelsPerUnit) {
    Font* f = ResolveFont();
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect();
    // Gathers the remaining layout settings for comparison. A new setting that affects the layout
    // has to join it, or changing that setting would leave old quads on screen.
    const BuildKey key{alignment, horizontalOverflow, verticalOverflow, resizeTextForBestFit,
                       resizeTextMinSize, resizeTextMaxSize, lineSpacing};
    if (f == builtFont_ && text_ == builtText_ && r == builtRect_ && fontSize == builtSize_ &&
        pixelsPerUnit == builtScale_ && key == builtKey_) {
        return;
    }
    builtFont_ = f;
    builtText_ = text_;
    builtRect_ = r;
    builtSize_ = fontSize;
    builtScale_ = pixelsPerUnit;
    builtKey_ = key;
    // Cleared before the font test, so without a font Draw finds no quads and returns before using
    // builtFont_.
    quads_.clear();
    if (!f) return;
    DecodeUtf8(text_, codepoints_);
    usedSize_ = fontSize;
    if (resizeTextForBestFit) {
        usedSize_ = TextLayout::BestFitSize(*f, codepoints_, r.size(), resizeTextMinSize, resizeTextMaxSize,
                                            horizontalOverflow, lineSpacing);
    }
    TextSettings s;
    s.fontSize = static_cast<float>(usedSize_);
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    // With best fit, the size search already works against the rectangle's height, so the layout
    // is not asked to truncate as well.
    s.verticalOverflow = resizeTextForBestFit ? VerticalWrapMode::Overflow : verticalOverflow;
    s.lineSpacing = lineSpacing;
    s.pixelsPerUnit = pixelsPerUnit;
    TextLayout::Layout(*f, codepoints_, r, s, quads_);
}

int Text::fontSizeUsed() {
    // Reuses the scale of the last build, so that asking for the size does not force a relayout
    // that the next Draw would have to undo; 1 serves before the first build.
    Rebuild(builtScale_ > 0 ? builtScale_ : 1.0f);
    return usedSize_;
}

float Text::preferredWidth() {
    Font* f = ResolveFont();
    if (!f) return 0;
    DecodeUtf8(text_, codepoints_);
    // Measured with a wrap width of 0, the value preferredHeight passes for text that does not
    // wrap, and at fontSize, not at the best-fit size.
    return TextLayout::Measure(*f, codepoints_, static_cast<float>(fontSize), 0, lineSpacing).x;
}

float Text::preferredHeight() {
    Font* f = ResolveFont();
    if (!f) return 0;
    DecodeUtf8(text_, codepoints_);
    const RectTransform* rt = rectTransform();
    // Wrapped text is measured at the rectangle's current width, so set the width before asking
    // for the height.
    const float wrap = horizontalOverflow == HorizontalWrapMode::Wrap && rt ? rt->rect().width : 0.0f;
    return TextLayout::Measure(*f, codepoints_, static_cast<float>(fontSize), wrap, lineSpacing).y;
}

void Text::Draw(SpriteBatch& batch, float alpha) {
    const glm::mat4 m = transform()->localToWorldMatrix();
    // Canvas pixels per local unit, so glyphs come from an atlas at the size they show.
    const float scale = std::max(std::fabs(transform()->lossyScale().y), 1e-3f);
    Rebuild(scale);
    if (quads_.empty()) return;
    const Color32 c = FinalColor(alpha);
    if (c.a == 0) return;
    // The atlas the layout used; uvs from its texture's current size (it may have grown since).
    Texture2D* tex = builtFont_->AtlasFor(std::max(1, static_cast<int>(std::lround(usedSize_ * scale)))).texture();
    // Turns atlas pixels into texture fractions: pixel 128 of a width of 512 becomes 0.25.
    const glm::vec2 perPixel(1.0f / static_cast<float>(tex->width()), 1.0f / static_cast<float>(tex->height()));
    for (const auto& q : quads_) {
        const glm::vec3 corners[4] = {glm::vec3(m * glm::vec4(q.min.x, q.min.y, 0, 1)),
                                      glm::vec3(m * glm::vec4(q.max.x, q.min.y, 0, 1)),
                                      glm::vec3(m * glm::vec4(q.max.x, q.max.y, 0, 1)),
                                      glm::vec3(m * glm::vec4(q.min.x, q.max.y, 0, 1))};
        batch.DrawQuad(tex, corners, q.atlasMin * perPixel, q.atlasMax * perPixel, c);
    }
}

bool Text::Raycast(glm::vec2 world) const { return Graphic::Raycast(world); }

void Text::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("text", text_);
    v.Resource("font", font);
    v.Field("fontSize", fontSize);
    v.Enum("alignment", alignment, kTextAnchorNames);
    v.Enum("horizontalOverflow", horizontalOverflow, kH);
    v.Enum("verticalOverflow", verticalOverflow, kV);
    v.Field("lineSpacing", lineSpacing);
    v.Field("resizeTextForBestFit", resizeTextForBestFit);
    v.Field("resizeTextMinSize", resizeTextMinSize);
    v.Field("resizeTextMaxSize", resizeTextMaxSize);
}

} // namespace Engine
