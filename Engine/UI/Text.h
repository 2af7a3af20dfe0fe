#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Engine/Render/Font.h"
#include "Engine/Render/TextLayout.h"
#include "Engine/UI/Graphic.h"

namespace Engine {

// A text label in its rectangle. Its layout is kept until the text, the size or the rectangle
// changes. With best fit, the size is the largest in [min, max] at which the text fits.
class Text : public Graphic {
public:
    std::shared_ptr<Font> font;  // DejaVu Sans when none is set
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);

    // The size used for the last layout (the best fit when on).
    int fontSizeUsed();
    float preferredWidth();
    float preferredHeight();

    void Draw(SpriteBatch& batch, float alpha) override;
    bool Raycast(glm::vec2 world) const override;
    void VisitFields(FieldVisitor& v) override;

private:
    Font* ResolveFont();
    void Rebuild(float pixelsPerUnit);

    std::string text_;
    std::vector<uint32_t> codepoints_;
    std::vector<TextQuad> quads_;
    // What the cached layout was made for.
    std::string builtText_;
    Rect builtRect_{};
    int builtSize_ = -1, usedSize_ = 0;
    float builtScale_ = 0;
    struct BuildKey {
        TextAnchor alignment;
        HorizontalWrapMode horizontal;
        VerticalWrapMode vertical;
        bool bestFit;
        int minSize, maxSize;
        float lineSpacing;
        bool operator==(const BuildKey&) const = default;
    };
    BuildKey builtKey_{};
    Font* builtFont_ = nullptr;
};

} // namespace Engine
