/*
 * Turns a mesh into a Bullet shape, either a convex hull or a static triangle surface, and finds
 * the nearest point on that surface. The setters store their input and call ShapeChanged;
 * BuildShape does the work and records what it built in hull_, scaled_ and triangles_.
 * ShapeClosestPoint reads that state back, looking up the indices of mesh_ in scaled_, so the two
 * lists must keep the same vertex order.
 */
#include "Engine/Physics3D/MeshCollider.h"

#include <limits>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <glm/geometric.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/Physics3D/BulletMath.h"
#include "Engine/Physics3D/PhysicsWorld3D.h"
#include "Engine/Physics3D/PrebuiltTriangleSurface.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"

namespace Engine {
namespace {

// The point of triangle abc nearest to p (Ericson, Real-Time Collision Detection, 5.1.5).
glm::vec3 ClosestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    // Checks the corners, then the edges, then the inside, and returns at the first region that
    // holds p. With a (0,0,0), b (2,0,0), c (0,2,0) and p (1,-1,0), d1 is 2, d3 is -2 and vc is
    // -8, so edge ab answers with a + ab * 2/4 = (1,0,0).
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Here p projects inside the triangle; va, vb and vc divided by their sum are the weights of
    // a, b and c.
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

} // namespace

MeshCollider::MeshCollider() = default;
// Leaves the world before its triangles go (the base would be too late: the shape reads them).
MeshCollider::~MeshCollider() { PhysicsWorld3D::Get().RemoveCollider(this); }

void MeshCollider::SetConvex(bool convex) {
    // hull_ still describes the old shape until BuildShape runs again.
    convex_ = convex;
    ShapeChanged();
}

bool MeshCollider::SetMesh(CollisionMesh mesh) {
    const std::string problem = mesh.Validate();
    if (!problem.empty()) {
        Debug::LogError("MeshCollider on '" + name() + "': mesh refused: " + problem);
        return false;
    }
    mesh_ = std::move(mesh);
    ShapeChanged();
    return true;
}

bool MeshCollider::SetPrebuiltSurface(std::unique_ptr<PrebuiltTriangleSurface> surface) {
    if (!surface || !surface->shape_) {
        Debug::LogError("MeshCollider on '" + name() + "': no prebuilt surface given");
        return false;
    }
    // The mesh moves out first, so that closest-point queries and later rebuilds work from mesh_;
    // the surface keeps only what the next build takes.
    mesh_ = std::move(surface->mesh_);
    prebuilt_ = std::move(surface);
    ShapeChanged();
    return true;
}

void MeshCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("convex", convex_);
    v.Record("mesh", mesh_);
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const glm::vec3& scale, bool onBody) {
    // Bullet's BVH triangle shape is for static objects, so a collider on a body gets a hull even
    // when convex_ is false.
    hull_ = convex_ || onBody;
    scaled_.clear();
    triangles_.reset();
    // Taken whether or not it fits this build, so a prebuilt tree serves one build at most.
    std::unique_ptr<PrebuiltTriangleSurface> prebuilt = std::move(prebuilt_);
    if (prebuilt && !hull_ && scale == glm::vec3(1)) {
        scaled_ = mesh_.vertices;
        triangles_ = std::move(prebuilt->triangles_);
        return std::move(prebuilt->shape_);
    }
    // VisitFields hands mesh_ to the visitor without the check SetMesh makes, so it is checked
    // here too. A refused mesh becomes empty and ends as a btEmptyShape.
    const std::string problem = mesh_.Validate();
    if (!problem.empty()) {
        Debug::LogError("MeshCollider on '" + name() + "': mesh ignored: " + problem);
        mesh_ = {};
    }
    scaled_.reserve(mesh_.vertices.size());
    for (const glm::vec3& p : mesh_.vertices) scaled_.push_back(p * scale);
    if (hull_) {
        if (scaled_.empty()) return std::make_unique<btEmptyShape>();
        auto hull = std::make_unique<btConvexHullShape>();
        // False puts off the bounds update, which then runs once after the loop instead of once
        // per point.
        for (const glm::vec3& p : scaled_) hull->addPoint(PhysicsMath::ToBt(p), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.005f);
        return hull;
    }
    if (mesh_.triangles.empty()) return std::make_unique<btEmptyShape>();
    triangles_ = std::make_unique<btTriangleMesh>(true, false);
    const auto& t = mesh_.triangles;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        triangles_->addTriangle(PhysicsMath::ToBt(scaled_[static_cast<size_t>(t[i])]),
                                PhysicsMath::ToBt(scaled_[static_cast<size_t>(t[i + 1])]),
                                PhysicsMath::ToBt(scaled_[static_cast<size_t>(t[i + 2])]));
    }
    // The shape keeps a bare pointer to triangles_ and reads it during queries, so triangles_ must
    // outlive the shape.
    return std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true);
}

glm::vec3 MeshCollider::ShapeClosestPoint(const glm::vec3& local) const {
    if (hull_) return Collider::ShapeClosestPoint(local);
    // A surface has no inside: the nearest point of any triangle.
    glm::vec3 best = local;
    // Without triangles the loop never runs and the query point itself comes back.
    float bestD = std::numeric_limits<float>::infinity();
    const auto& t = mesh_.triangles;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const glm::vec3 q = ClosestOnTriangle(local, scaled_[static_cast<size_t>(t[i])], scaled_[static_cast<size_t>(t[i + 1])],
                                              scaled_[static_cast<size_t>(t[i + 2])]);
        const glm::vec3 d = q - local;
        const float dd = glm::dot(d, d);
        if (dd < bestD) {
            bestD = dd;
            best = q;
        }
    }
    return best;
}

} // namespace Engine
