#pragma once
#include <memory>

#include "Engine/Physics3D/CollisionMesh.h"

class btCollisionShape;
class btTriangleMesh;

namespace Engine {

// A static triangle surface whose bounding-volume tree is built ahead of use, on any thread: it
// touches nothing but its own data. A MeshCollider takes it over (SetPrebuiltSurface) and uses
// the tree at its next shape build instead of building one on the main thread.
class PrebuiltTriangleSurface {
public:
    ~PrebuiltTriangleSurface();
    // Builds the tree at scale 1; none when the mesh does not validate or has no triangles.
    static std::unique_ptr<PrebuiltTriangleSurface> Build(CollisionMesh mesh);

    const CollisionMesh& mesh() const { return mesh_; }

private:
    friend class MeshCollider;
    PrebuiltTriangleSurface() = default;

    CollisionMesh mesh_;
    std::unique_ptr<btTriangleMesh> triangles_;
    std::unique_ptr<btCollisionShape> shape_;
};

} // namespace Engine
