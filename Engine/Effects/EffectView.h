#pragma once
#include <glm/vec3.hpp>

#include "Engine/Render/SpriteBatch.h"

namespace Engine {

class Texture2D;

// How the effects hand their vertex arrays to the renderer: facing the main camera (world axes
// without one), four vertices a quad, a missing texture drawn white.
struct EffectView {
    glm::vec3 right{1, 0, 0};
    glm::vec3 up{0, 1, 0};
    glm::vec3 towardViewer{0, 0, -1};
    static EffectView OfMainCamera();
    static void Submit(SpriteBatch& batch, Texture2D* texture, const SpriteVertex* vertices, int quads);
};

} // namespace Engine
