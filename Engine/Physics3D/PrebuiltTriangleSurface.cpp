/*
 * Copies a checked mesh into a Bullet triangle list and builds the bounding-volume tree over it
 * before Build returns.
 */
#include "Engine/Physics3D/PrebuiltTriangleSurface.h"

#include <btBulletCollisionCommon.h>

#include "Engine/Physics3D/BulletMath.h"

namespace Engine {

PrebuiltTriangleSurface::~PrebuiltTriangleSurface() {
    shape_.reset(); // the shape reads the triangles
}

std::unique_ptr<PrebuiltTriangleSurface> PrebuiltTriangleSurface::Build(CollisionMesh mesh) {
    if (!mesh.Validate().empty() || mesh.triangles.empty()) return nullptr;
    std::unique_ptr<PrebuiltTriangleSurface> s(new PrebuiltTriangleSurface());
    s->mesh_ = std::move(mesh);
    // The flags ask for 32-bit indices and three-component vertices.
    s->triangles_ = std::make_unique<btTriangleMesh>(true, false);
    const auto& v = s->mesh_.vertices;
    const auto& t = s->mesh_.triangles;
    // Three indices make one triangle; with 7 indices the loop would run for i = 0 and 3 and leave
    // the last index out.
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        s->triangles_->addTriangle(PhysicsMath::ToBt(v[static_cast<size_t>(t[i])]), PhysicsMath::ToBt(v[static_cast<size_t>(t[i + 1])]),
                                   PhysicsMath::ToBt(v[static_cast<size_t>(t[i + 2])]));
    }
    s->shape_ = std::make_unique<btBvhTriangleMeshShape>(s->triangles_.get(), true);
    return s;
}

} // namespace Engine
