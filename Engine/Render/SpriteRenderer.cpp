#include "Engine/Render/SpriteRenderer.h"

#include "Engine/Render/SpriteBatch.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

void SpriteRenderer::Draw(SpriteBatch& batch) {
    if (!sprite || !sprite->texture()) return;
    const glm::vec2 size = sprite->bounds();
    const glm::vec2 pivot = sprite->pivot();
    const glm::vec2 mn = -pivot * size, mx = (glm::vec2(1.0f) - pivot) * size;
    const glm::mat4 m = transform()->localToWorldMatrix();
    const float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
    auto world = [&](float x, float y) { return glm::vec3(m * glm::vec4(x * fx, y * fy, 0.0f, 1.0f)); };
    const glm::vec3 corners[4] = {world(mn.x, mn.y), world(mx.x, mn.y), world(mx.x, mx.y), world(mn.x, mx.y)};
    batch.DrawQuad(sprite->texture().get(), corners, sprite->uvMin(), sprite->uvMax(), color_.ToColor32());
}

void SpriteRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v.Resource("sprite", sprite);
    v.Field("color", color_);
    v.Field("flipX", flipX);
    v.Field("flipY", flipY);
}

} // namespace Engine
