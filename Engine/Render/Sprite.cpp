/*
 * Describes a region of a texture in pixels and converts it to texture coordinates for drawing.
 */
#include "Engine/Render/Sprite.h"

#include <utility>

namespace Engine {

Sprite::Sprite(std::shared_ptr<Texture2D> texture, Rect rect, glm::vec2 pivot, float pixelsPerUnit, glm::vec4 border)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f), border_(border) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, glm::vec2 pivot, float pixelsPerUnit) {
    // The size must be read before the pointer is moved away below.
    Rect r(0, 0, texture ? static_cast<float>(texture->width()) : 0.0f,
           texture ? static_cast<float>(texture->height()) : 0.0f);
    return std::make_shared<Sprite>(std::move(texture), r, pivot, pixelsPerUnit);
}

glm::vec2 Sprite::uvMin() const {
    // Without a usable texture the coordinates span 0 to 1 rather than dividing by zero.
    if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return {0, 0};
    return {rect_.x / texture_->width(), rect_.y / texture_->height()};
}

glm::vec2 Sprite::uvMax() const {
    if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return {1, 1};
    // In a 256-pixel-wide texture, a rectangle at x 64 with width 64 runs from 0.25 to 0.5.
    return {rect_.xMax() / texture_->width(), rect_.yMax() / texture_->height()};
}

} // namespace Engine
