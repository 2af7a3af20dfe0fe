/*
 * Wraps the engine's colliders, rigid bodies and ray casts, so that callers can work with plain
 * vectors, numbers and game objects. Some functions measure or describe what an object carries,
 * others add or remove parts, and the last two cast rays against all layers. No state is kept
 * between calls. The object passed in must not be null, as it is used unchecked.
 */
#include "MainGame/Scripts/Utils/PhysicsPieceUltil.h"

#include "Engine/Physics3D/BoxCollider.h"
#include "Engine/Physics3D/MeshCollider.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Physics3D/RaycastHit.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Render/Ray.h"
#include "Engine/Scene/GameObject.h"

std::optional<PhysicsPieceUltil::ColliderBox> PhysicsPieceUltil::ColliderBounds(const Engine::GameObject* go) {
    const auto* collider = go->GetComponent<Engine::Collider>();
    if (!collider) return std::nullopt;
    const Engine::Bounds b = collider->bounds();
    return ColliderBox{b.center, b.extents};
}

bool PhysicsPieceUltil::HasBoxCollider(const Engine::GameObject* go) { return go->GetComponent<Engine::BoxCollider>() != nullptr; }

// The counts cover every component of a kind, but the values come from the first one only. For a
// kind the object lacks, the values keep the defaults of Parts.
PhysicsPieceUltil::Parts PhysicsPieceUltil::Describe(const Engine::GameObject* go) {
    Parts p;
    const auto boxes = go->GetComponents<Engine::BoxCollider>();
    const auto meshes = go->GetComponents<Engine::MeshCollider>();
    const auto bodies = go->GetComponents<Engine::Rigidbody>();
    p.boxColliders = int(boxes.size());
    p.meshColliders = int(meshes.size());
    p.bodies = int(bodies.size());
    if (!boxes.empty()) {
        p.boxSize = boxes[0]->size();
        p.boxCenter = boxes[0]->center();
    }
    if (!meshes.empty()) p.meshConvex = meshes[0]->convex();
    if (!bodies.empty()) {
        p.mass = bodies[0]->mass();
        p.drag = bodies[0]->drag();
        p.angularDrag = bodies[0]->angularDrag();
    }
    return p;
}

void PhysicsPieceUltil::AddBoxCollider(Engine::GameObject* go, const glm::vec3& size, const glm::vec3& center) {
    auto* box = go->AddComponent<Engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
}

void PhysicsPieceUltil::RemoveBoxColliders(Engine::GameObject* go) {
    for (Engine::BoxCollider* box : go->GetComponents<Engine::BoxCollider>()) Engine::Object::DestroyImmediate(box);
}

bool PhysicsPieceUltil::MakeLoosePiece(Engine::GameObject* go, const std::vector<glm::vec3>& vertices,
                                       const std::vector<int>& triangles, float mass, float drag, float angularDrag) {
    // An existing mesh collider is kept as it is, and the given vertices and triangles are then
    // ignored.
    if (!go->GetComponent<Engine::MeshCollider>()) {
        Engine::CollisionMesh shape{vertices, triangles};
        // Checked before anything is added, so a shape that is invalid or has no triangles leaves
        // the object without a new collider or body.
        if (!shape.Validate().empty() || shape.triangleCount() == 0) return false;
        auto* collider = go->AddComponent<Engine::MeshCollider>();
        collider->SetConvex(true);
        collider->SetMesh(std::move(shape));
    }
    // A body already present is reused and its mass and dampings overwritten, so calling this
    // twice does not add a second one.
    auto* body = go->GetComponent<Engine::Rigidbody>();
    if (!body) body = go->AddComponent<Engine::Rigidbody>();
    body->SetAngularDrag(angularDrag);
    body->SetDrag(drag);
    body->SetMass(mass);
    return true;
}

Engine::GameObject* PhysicsPieceUltil::RayHit(const glm::vec3& origin, const glm::vec3& direction, float length) {
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(Engine::Ray(origin, direction), hit, length, Engine::Physics::AllLayers)) return nullptr;
    // Null therefore means either a miss or a hit that carries no collider.
    return hit.collider ? hit.collider->gameObject() : nullptr;
}

// Stops at the first ray that misses; an empty list of directions counts as all hit.
bool PhysicsPieceUltil::AllRaysHit(const glm::vec3& origin, std::span<const glm::vec3> directions, float length) {
    for (const glm::vec3& d : directions)
        if (!Engine::Physics::Raycast(Engine::Ray(origin, d), length, Engine::Physics::AllLayers)) return false;
    return true;
}
