/*
 * Draws one texture as a single quad over the component's rectangle, tinted with the colour
 * FinalColor gives for the passed alpha. Without a RectTransform, or when that colour is fully
 * transparent, nothing reaches the batch.
 */
#include "Engine/UI/RawImage.h"

#include "Engine/Render/SpriteBatch.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

void RawImage::Draw(SpriteBatch& batch, float alpha) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Color32 c = FinalColor(alpha);
    if (c.a == 0) return;
    const Rect r = rt->rect();
    const glm::mat4 m = transform()->localToWorldMatrix();
    auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0, 1)); };
    const glm::vec3 q[4] = {at(r.xMin(), r.yMin()), at(r.xMax(), r.yMin()), at(r.xMax(), r.yMax()), at(r.xMin(), r.yMax())};
    batch.DrawQuad(texture.get(), q, uvRect.min(), uvRect.max(), c);
}

void RawImage::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Resource("texture", texture);
    // The visitor gets a plain vec4 copy, so the rectangle is rebuilt from it afterwards;
    // otherwise a value the visitor writes would be lost.
    glm::vec4 uv{uvRect.x, uvRect.y, uvRect.width, uvRect.height};
    v.Field("uvRect", uv);
    uvRect = Rect(uv.x, uv.y, uv.z, uv.w);
}

} // namespace Engine
