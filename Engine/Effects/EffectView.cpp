/*
 * Takes the main camera's axes so that effects can face it, and passes finished quads to the
 * sprite batch one by one.
 */
#include "Engine/Effects/EffectView.h"

#include "Engine/Render/Camera.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

EffectView EffectView::OfMainCamera() {
    EffectView v;
    if (const Camera* cam = Camera::main()) {
        const Transform* t = cam->transform();
        v.right = t->right();
        v.up = t->up();
        v.towardViewer = -t->forward();
    }
    return v;
}

void EffectView::Submit(SpriteBatch& batch, Texture2D* texture, const SpriteVertex* vertices, int quads) {
    Texture2D* tex = texture ? texture : batch.whiteTexture();
    // Quad i starts at vertex 4 × i, so `vertices` must hold 4 × `quads` entries.
    for (int i = 0; i < quads; ++i) batch.DrawQuad(tex, vertices + 4 * i);
}

} // namespace Engine
