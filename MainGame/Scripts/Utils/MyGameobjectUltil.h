#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Engine/Render/Bounds.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {
class Material;
class Transform;
} // namespace Engine

// Model-preparation operations that content makers run by hand on an object in an editing
// scene (see the --tool runner). Each returns whether it did its work; a refused operation
// logs an error and changes nothing.
class MyGameobjectUltil : public Engine::Behaviour {
public:
    Engine::Transform* trParent = nullptr;
    std::string baseString;
    Engine::Transform* trBody = nullptr;
    std::shared_ptr<Engine::Material> matBase;

    // Children of trParent, shortest local position first (ties keep their order), renamed
    // "<baseString>_<i>" and moved to sibling position i.
    bool SortChildByLocalPos();
    // Lays the children of trBody out as a hanging chain.
    bool AlignBodyPart();
    // Shifts the own children so that their joint render bounds sit centred on the object's
    // origin with their bottom at height 0.
    bool AlignChildToCenterBound();
    // Adds a box collider around the own children's joint render bounds to the object, then
    // removes this component at once (nothing of it may be used after a true return).
    bool AddBoxColliderWithBound();
    // Destroys the own children at once, last first.
    bool ClearChilds();
    // Nine top-level marker objects at the corners, edge middles and middle of the box around
    // the own children's colliders (grown from the unit box at the origin), at the height of
    // the object's position less the box's half-height.
    bool CreatePointInEdgeBound();
    // Every own child becomes a loose breakable piece: a convex mesh collider, the material
    // "Materials/mat_arraycolor", a rigid body of mass 3 with dampings 0.1, the tag "debris".
    bool AddComponentToChilds();
    void GenerateTower() {}

    static constexpr const char* kPieceMaterial = "Materials/mat_arraycolor";
    static constexpr const char* kPieceTag = "debris";
    static constexpr float kPieceMass = 3, kPieceDamping = 0.1f;

    // The box around the render bounds of every own child; none (logged) when there are no
    // children or one draws no mesh.
    std::optional<Engine::Bounds> JointRenderBounds() const;

    void VisitFields(Engine::FieldVisitor& v) override;

private:
    bool HasChildren(const char* operation) const;
};
