#pragma once
#include <cstdint>

#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Object.h"

namespace Engine {

class Mesh;
class MeshFilter;

// Draws its object's MeshFilter mesh, one material per sub-mesh (the last material repeats
// when there are fewer). Opaque sub-meshes go to the depth-tested pass, blended ones to the
// back-to-front pass.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() { meshRenderer_ = this; }

    // The mesh drawn (null without a filter or mesh).
    Mesh* mesh() const;
    // The mesh's bounds carried to the world (a zero box at the object without a mesh).
    Bounds bounds() const override;
    // Blended sub-meshes are drawn by the frame's mesh pass between the sprites.
    void Draw(SpriteBatch& batch) override;
    // Whether any material is blended (drawn in the back-to-front pass).
    bool hasBlended() const;
    // The model matrix, cached until the transform moves.
    const glm::mat4& localToWorld() const;
    // Whether that matrix mirrors (an odd number of negative scales).
    bool mirrored() const {
        localToWorld();
        return mirrored_;
    }

private:
    mutable ObjectRef<MeshFilter> filter_;  // found once, not per frame
    mutable glm::mat4 matrix_{1.0f};
    mutable uint64_t matrixSeen_ = 0;
    mutable bool mirrored_ = false;
    mutable Bounds worldBounds_;
    mutable uint64_t boundsMatrixSeen_ = 0, boundsMeshSeen_ = 0;
    mutable const Mesh* boundsMesh_ = nullptr;
};

} // namespace Engine
