/*
 * Finds the mesh to draw and caches the values derived from it and the transform. The getters are
 * const but refresh mutable caches by comparing change counters, and bounds() builds on
 * localToWorld(), so a moved object or edited mesh is picked up at the next call.
 */
#include "Engine/Render/MeshRenderer.h"

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "Engine/Render/Material.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshPass.h"
#include "Engine/Render/SpriteBatch.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

Mesh* MeshRenderer::mesh() const {
    if (!filter_) filter_ = gameObject()->GetComponent<MeshFilter>();
    const MeshFilter* f = filter_.Get();
    return f ? f->sharedMesh.get() : nullptr;
}

const glm::mat4& MeshRenderer::localToWorld() const {
    const uint64_t seen = transform()->changeCount();
    if (seen != matrixSeen_ || matrixSeen_ == 0) {
        matrix_ = transform()->localToWorldMatrix();
        // A scale of (-1,1,1) gives a negative determinant and counts as mirrored; (-1,-1,1) gives
        // a positive one, being just a half turn.
        mirrored_ = glm::determinant(glm::mat3(matrix_)) < 0;
        matrixSeen_ = seen;
    }
    return matrix_;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    if (!m) return Renderer::bounds();
    // Must run before the comparison, because it brings matrixSeen_ up to date.
    const glm::mat4& world = localToWorld();
    if (m != boundsMesh_ || m->version() != boundsMeshSeen_ || matrixSeen_ != boundsMatrixSeen_) {
        worldBounds_ = m->bounds().Transformed(world);
        boundsMesh_ = m;
        boundsMeshSeen_ = m->version();
        boundsMatrixSeen_ = matrixSeen_;
    }
    return worldBounds_;
}

bool MeshRenderer::hasBlended() const {
    for (const auto& m : sharedMaterials()) {
        if (m && m->blended()) return true;
    }
    return false;
}

void MeshRenderer::Draw(SpriteBatch& batch) { MeshPass::DrawBlended(*this, batch); }

} // namespace Engine
