#pragma once
#include <memory>
#include <string>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "Engine/Render/Rect.h"
#include "Engine/Render/Texture2D.h"

namespace Engine {

// A rectangle of a texture with a pivot (0..1 of the rectangle) and a scale in pixels per world
// unit. The border (left, bottom, right, top in pixels) is used by sliced images.
class Sprite {
public:
    Sprite() = default;
    Sprite(std::shared_ptr<Texture2D> texture, Rect rect, glm::vec2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 100.0f, glm::vec4 border = {0, 0, 0, 0});
    // A sprite over a whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, glm::vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f);

    std::string name;

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    glm::vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    glm::vec4 border() const { return border_; }
    // Size in world units.
    glm::vec2 bounds() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    // Texture coordinates of the rectangle's corners.
    glm::vec2 uvMin() const;
    glm::vec2 uvMax() const;

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    glm::vec2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
    glm::vec4 border_{0, 0, 0, 0};
};

} // namespace Engine
