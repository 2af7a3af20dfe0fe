#pragma once
#include "Engine/Physics3D/CollisionMesh.h"
#include "Engine/Physics3D/Collider.h"

class btTriangleMesh;

namespace Engine {

class PrebuiltTriangleSurface;

// Triangles given as a vertex and index list. On a body, or when `convex` is set, the shape is
// the convex hull of the vertices; otherwise a static triangle surface (meshes are one-sided
// shells: rays meet the front faces only).
class MeshCollider final : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    bool convex() const { return convex_; }
    void SetConvex(bool convex);
    const CollisionMesh& mesh() const { return mesh_; }
    // Refused (logged, the old triangles kept) when the mesh does not validate.
    bool SetMesh(CollisionMesh mesh);
    // Takes over a surface whose tree was built ahead (on a worker): its triangles become the
    // mesh, and the next shape build uses its tree while the collider is a static, unscaled,
    // non-convex surface (otherwise the shape is built from the mesh as usual). None is refused.
    bool SetPrebuiltSurface(std::unique_ptr<PrebuiltTriangleSurface> surface);
    void VisitFields(FieldVisitor& v) override;
    bool isConvex() const override { return convex_ || hull_; }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale, bool onBody) override;
    glm::vec3 ShapeClosestPoint(const glm::vec3& local) const override;

private:
    bool convex_ = false;
    CollisionMesh mesh_;
    bool hull_ = false;                      // the built shape is a hull
    std::vector<glm::vec3> scaled_;          // the built shape's vertices
    std::unique_ptr<btTriangleMesh> triangles_;
    std::unique_ptr<PrebuiltTriangleSurface> prebuilt_; // used by the next shape build
};

} // namespace Engine
