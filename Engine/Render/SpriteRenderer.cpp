/*
 * Places a sprite's rectangle in the world from its size, pivot, flip flags and transform. One
 * helper computes the corners for both drawing and bounds, so the box matches the quad. The helper
 * reads the sprite unchecked, so its callers test for null first.
 */
#include "Engine/Render/SpriteRenderer.h"

#include "Engine/Render/SpriteBatch.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

namespace {
// The quad's corners in the world: bottom-left, bottom-right, top-right, top-left.
void Corners(const SpriteRenderer& r, glm::vec3 out[4]) {
    const glm::vec2 size = r.sprite->bounds();
    const glm::vec2 pivot = r.sprite->pivot();
    // The pivot lands on the object's origin: width 2 with pivot 0.5 spans -1 to 1, and with pivot
    // 0 it spans 0 to 2.
    const glm::vec2 mn = -pivot * size, mx = (glm::vec2(1.0f) - pivot) * size;
    const glm::mat4 m = r.transform()->localToWorldMatrix();
    const float fx = r.flipX ? -1.0f : 1.0f, fy = r.flipY ? -1.0f : 1.0f;
    // Flipping negates local positions while texture coordinates stay with their corners, so the
    // image mirrors about the pivot: a span of 0 to 2 becomes 0 to -2.
    auto world = [&](float x, float y) { return glm::vec3(m * glm::vec4(x * fx, y * fy, 0.0f, 1.0f)); };
    out[0] = world(mn.x, mn.y);
    out[1] = world(mx.x, mn.y);
    out[2] = world(mx.x, mx.y);
    out[3] = world(mn.x, mx.y);
}
} // namespace

Bounds SpriteRenderer::bounds() const {
    if (!sprite) return Renderer::bounds();
    glm::vec3 corners[4];
    Corners(*this, corners);
    Bounds b(corners[0], glm::vec3(0));
    for (const glm::vec3& c : corners) b.Encapsulate(c);
    return b;
}

void SpriteRenderer::Draw(SpriteBatch& batch) {
    if (!sprite || !sprite->texture()) return;
    glm::vec3 corners[4];
    Corners(*this, corners);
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
