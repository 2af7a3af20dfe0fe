/*
 * Turns the size and the object's transform into four world corners, which serve both the quad
 * sent to the batch and the bounding box, and works them out anew on each call.
 */
#include "Engine/Render/QuadRenderer.h"

#include "Engine/Render/SpriteBatch.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

Bounds QuadRenderer::bounds() const {
    const glm::mat4 m = transform()->localToWorldMatrix();
    // The quad reaches half its size each way: size (2, 1) gives local corners from (-1, -0.5) to
    // (1, 0.5).
    const glm::vec2 h = size * 0.5f;
    // Starts as a zero-size box on one corner, so the box holds nothing but the corners.
    Bounds b(glm::vec3(m * glm::vec4(-h.x, -h.y, 0, 1)), glm::vec3(0));
    b.Encapsulate(glm::vec3(m * glm::vec4(h.x, -h.y, 0, 1)));
    b.Encapsulate(glm::vec3(m * glm::vec4(h.x, h.y, 0, 1)));
    b.Encapsulate(glm::vec3(m * glm::vec4(-h.x, h.y, 0, 1)));
    return b;
}

void QuadRenderer::Draw(SpriteBatch& batch) {
    if (!texture) return;
    const glm::mat4 m = transform()->localToWorldMatrix();
    const glm::vec2 h = size * 0.5f;
    auto world = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    const glm::vec3 corners[4] = {world(-h.x, -h.y), world(h.x, -h.y), world(h.x, h.y), world(-h.x, h.y)};
    batch.DrawQuad(texture.get(), corners, {0, 0}, {1, 1}, color_.ToColor32());
}

void QuadRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v.Field("size", size);
    v.Field("color", color_);
}

} // namespace Engine
