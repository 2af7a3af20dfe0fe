#pragma once
#include <memory>
#include <glm/vec2.hpp>

#include "Engine/Render/Color.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Texture2D.h"

namespace Engine {

// A texture shown on a quad in world space, centred on its object (the sandbox board, pictures).
class QuadRenderer : public Renderer {
public:
    std::shared_ptr<Texture2D> texture;
    glm::vec2 size{1, 1};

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
