#pragma once
#include <memory>

#include "Engine/Render/Color.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Sprite.h"

namespace Engine {

// Draws a sprite at its object, tinted by a colour. A negative scale (or a flip flag) mirrors it.
class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    bool flipX = false;
    bool flipY = false;

    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }

    void Draw(SpriteBatch& batch) override;
    // The world box around the drawn quad.
    Bounds bounds() const override;
    void VisitFields(FieldVisitor& v) override;

private:
    Color color_ = Color::white();
};

} // namespace Engine
