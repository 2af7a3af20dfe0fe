#pragma once
#include <vector>
#include <glm/mat4x4.hpp>

namespace Engine {

class Camera;
class MeshRenderer;
class Renderer;
class SpriteBatch;

// Draws meshes for a camera. The opaque pass culls by bounds against the view, groups what is
// left by mesh, sub-mesh and material, and draws each group with one instanced call (model
// matrix and colour per renderer), nearest groups first, with depth test and write. Blended
// sub-meshes are drawn one renderer at a time inside the back-to-front pass.
class MeshPass {
public:
    // Sets the camera's matrices and the scene's light for the draws that follow.
    static void BeginCamera(const glm::mat4& view, const glm::mat4& projection);
    // The opaque sub-meshes of the given renderers (mesh renderers; others are skipped).
    static void DrawOpaque(const std::vector<Renderer*>& renderers);
    // The blended sub-meshes of one renderer, between the batch's quads.
    static void DrawBlended(const MeshRenderer& renderer, SpriteBatch& batch);
    // Renderers the last opaque pass drew and left out by culling (tests read them).
    static int lastDrawn();
    static int lastCulled();
    static void ReleaseGpu();
    // The program's sources (a benchmark's reference loop draws with the same program).
    static const char* vertexShaderSource();
    static const char* fragmentShaderSource();
};

} // namespace Engine
