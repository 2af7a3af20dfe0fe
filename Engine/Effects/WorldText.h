#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Render/Color.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/TextLayout.h"

namespace Engine {

class Font;

// A text label standing in the world, in its object's x-y plane: one line height is
// `characterSize` world units, glyphs come from the font's atlas at `fontSize` pixels, and
// `anchor` says which point of the text block sits on the object.
class WorldText : public Renderer {
public:
    std::shared_ptr<Font> font;
    int fontSize = 32;
    float characterSize = 1;
    TextAnchor anchor = TextAnchor::MiddleCenter;

    const std::string& text() const { return text_; }
    void SetText(std::string_view text) { text_ = std::string(text); }
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }

    // The glyph quads of the current text in the object's local units.
    const std::vector<TextQuad>& quads();

    void Draw(SpriteBatch& batch) override;
    void VisitFields(FieldVisitor& v) override;

private:
    Font* ResolveFont();
    void Rebuild();

    std::string text_;
    Color color_ = Color::white();
    std::vector<uint32_t> codepoints_;
    std::vector<TextQuad> quads_;
    std::string builtText_;
    const Font* builtFont_ = nullptr;
    int builtSize_ = -1;
    float builtCharacterSize_ = -1;
    TextAnchor builtAnchor_ = TextAnchor::MiddleCenter;
};

} // namespace Engine
