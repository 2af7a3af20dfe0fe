/*
 * Lays out a string as glyph quads in local units and draws them through the object's matrix. Both
 * quads() and Draw go through Rebuild, which compares the current settings with the built… copies
 * and redoes the layout only when one differs. The settings can therefore be changed freely
 * without notifying anything.
 */
#include "Engine/Effects/WorldText.h"

#include <algorithm>

#include "Engine/Render/Font.h"
#include "Engine/Render/SpriteBatch.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

void WorldText::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v.Field("text", text_);
    v.Resource("font", font);
    v.Field("fontSize", fontSize);
    v.Field("characterSize", characterSize);
    v.Enum("anchor", anchor, kTextAnchorNames);
    v.Field("color", color_);
}

Font* WorldText::ResolveFont() {
    if (!font) font = Font::Default();
    return font.get();
}

void WorldText::Rebuild() {
    Font* f = ResolveFont();
    const int size = std::max(fontSize, 1);
    // Colour is not compared because Draw applies it afresh. The first call always gets past this
    // test, as builtSize_ starts at -1 and size is at least 1.
    if (f == builtFont_ && text_ == builtText_ && size == builtSize_ && characterSize == builtCharacterSize_ &&
        anchor == builtAnchor_) {
        return;
    }
    builtFont_ = f;
    builtText_ = text_;
    builtSize_ = size;
    builtCharacterSize_ = characterSize;
    builtAnchor_ = anchor;
    quads_.clear();
    if (!f) return;
    DecodeUtf8(text_, codepoints_);
    // Laid out in font pixels in a zero-sized rectangle on the anchor, then scaled to units.
    TextSettings s;
    s.fontSize = static_cast<float>(size);
    s.alignment = anchor;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    TextLayout::Layout(*f, codepoints_, Rect(0, 0, 0, 0), s, quads_);
    // With size 32 and characterSize 1, a quad 16 pixels high becomes 0.5 units high. Only min and
    // max are scaled; atlasMin and atlasMax stay in atlas pixels.
    const float unit = characterSize / static_cast<float>(size);
    for (TextQuad& q : quads_) {
        q.min *= unit;
        q.max *= unit;
    }
}

// The reference is to the member vector, so a later rebuild changes its contents.
const std::vector<TextQuad>& WorldText::quads() {
    Rebuild();
    return quads_;
}

void WorldText::Draw(SpriteBatch& batch) {
    Rebuild();
    if (quads_.empty() || !builtFont_) return;
    const Color32 c = color_.ToColor32();
    if (c.a == 0) return;
    // The atlas must be the one for builtSize_, the size the quads were laid out with, or their
    // atlas coordinates would not match.
    Texture2D* tex = font->AtlasFor(builtSize_).texture();
    const glm::vec2 perPixel(1.0f / static_cast<float>(tex->width()), 1.0f / static_cast<float>(tex->height()));
    const glm::mat4 m = transform()->localToWorldMatrix();
    for (const TextQuad& q : quads_) {
        const glm::vec3 corners[4] = {glm::vec3(m * glm::vec4(q.min.x, q.min.y, 0, 1)), glm::vec3(m * glm::vec4(q.max.x, q.min.y, 0, 1)),
                                      glm::vec3(m * glm::vec4(q.max.x, q.max.y, 0, 1)), glm::vec3(m * glm::vec4(q.min.x, q.max.y, 0, 1))};
        batch.DrawQuad(tex, corners, q.atlasMin * perPixel, q.atlasMax * perPixel, c);
    }
}

} // namespace Engine
