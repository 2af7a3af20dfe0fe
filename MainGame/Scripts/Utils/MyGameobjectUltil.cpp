/*
 * Prepares models by reworking child objects in place: sorting, aligning, measuring, and adding or
 * removing parts. The operations are independent, but two of them share the joint render bounds
 * and three share the check for children. Failures go through one helper that logs and yields
 * false, so callers need not log again. Collider and body work is handed to PhysicsPieceUltil.
 */
#include "MainGame/Scripts/Utils/MyGameobjectUltil.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "MainGame/Scripts/Utils/PhysicsPieceUltil.h"

using Engine::Transform;

namespace {

bool Refuse(std::string_view message) {
    Engine::Debug::LogError(message);
    return false;
}

// The chain's step down and depth for child i (from 1 on).
struct ChainStep {
    float dy, z;
};
// The steps add up along the chain: with child 0 at y -0.1, children 1 and 2 land at -0.4 and
// -0.7, and child 3 at -1.03. The depth is not summed; it is the child's own z.
ChainStep ChainStepFor(int i) {
    if (i <= 2) return {-0.3f, 0.15f};
    if (i <= 7) return {-0.33f, 0.024f};
    if (i <= 24) return {-0.3f, 0.08f};
    return {-0.22f, 0.0f};
}

} // namespace

bool MyGameobjectUltil::HasChildren(const char* operation) const {
    if (transform()->childCount() > 0) return true;
    return Refuse(std::string(operation) + ": \"" + gameObject()->name() + "\" has no children");
}

bool MyGameobjectUltil::SortChildByLocalPos() {
    if (!trParent) return Refuse("SortChildByLocalPos: trParent is not set");
    if (trParent->childCount() == 0)
        return Refuse("SortChildByLocalPos: \"" + trParent->gameObject()->name() + "\" has no children");
    // Sorting works on a copy of the child list, so the moves below cannot disturb the loop.
    std::vector<Transform*> children = trParent->children();
    // Stable, so that equal distances keep child order and names are the same on every run.
    std::stable_sort(children.begin(), children.end(), [](const Transform* a, const Transform* b) {
        return glm::length(a->localPosition()) < glm::length(b->localPosition());
    });
    // Going upwards matters: when child i is moved, positions 0 to i - 1 already hold their final
    // children. With baseString "part" the nearest child becomes "part_0".
    for (size_t i = 0; i < children.size(); ++i) {
        children[i]->gameObject()->SetName(baseString + "_" + std::to_string(i));
        children[i]->SetSiblingIndex(static_cast<int>(i));
    }
    return true;
}

bool MyGameobjectUltil::AlignBodyPart() {
    if (!trBody) return Refuse("AlignBodyPart: trBody is not set");
    if (trBody->childCount() == 0)
        return Refuse("AlignBodyPart: \"" + trBody->gameObject()->name() + "\" has no children");
    // Child 0 anchors the chain and keeps its rotation; the children after it hang from its
    // height.
    trBody->GetChild(0)->SetLocalPosition({0, -0.1f, 0.15f});
    for (int i = 1; i < trBody->childCount(); ++i) {
        const ChainStep step = ChainStepFor(i);
        // Reads the height just written for the previous child, so the children must be handled in
        // ascending order.
        const float y = trBody->GetChild(i - 1)->localPosition().y;
        Transform* child = trBody->GetChild(i);
        child->SetLocalPosition({0, y + step.dy, step.z});
        child->SetLocalEulerAngles({-90, 0, 0});
    }
    return true;
}

std::optional<Engine::Bounds> MyGameobjectUltil::JointRenderBounds() const {
    const Transform* self = transform();
    std::vector<Engine::Bounds> parts;
    for (const Transform* child : self->children()) {
        const auto* renderer = child->gameObject()->GetComponent<Engine::MeshRenderer>();
        if (!renderer || !renderer->mesh()) {
            Refuse("\"" + child->gameObject()->name() + "\" draws no mesh: the joint bounds need one on every child");
            return std::nullopt;
        }
        parts.push_back(renderer->bounds());
    }
    if (parts.empty()) {
        Refuse("\"" + gameObject()->name() + "\" has no children");
        return std::nullopt;
    }
    // Starts as a box of no size at a corner of the first part. A default box at the origin would
    // stretch the result to include the origin even when no child is near it.
    Engine::Bounds box(parts[0].min(), glm::vec3(0));
    for (const Engine::Bounds& b : parts) {
        box.Encapsulate(b.min());
        box.Encapsulate(b.max());
    }
    return box;
}

bool MyGameobjectUltil::AlignChildToCenterBound() {
    const auto box = JointRenderBounds();
    if (!box) return false;
    // The middle of the box's bottom face. A centre height of 2 with a half-height of 1.5 gives
    // 0.5, so each child goes down by 0.5. One shift for every child keeps their arrangement.
    const glm::vec3 shift(box->center.x, box->center.y - box->extents.y, box->center.z);
    for (Transform* child : transform()->children()) child->SetLocalPosition(child->localPosition() - shift);
    return true;
}

bool MyGameobjectUltil::AddBoxColliderWithBound() {
    const auto box = JointRenderBounds();
    if (!box) return false;
    // The collider's centre is given as an offset from the object: a box centred at (4, 1, 0) on
    // an object at (3, 0, 0) gives (1, 1, 0).
    PhysicsPieceUltil::AddBoxCollider(gameObject(), box->size(), box->center - transform()->position());
    // This must stay the last use of the component: the box and the object are no longer needed,
    // and the return reads no member.
    Engine::Object::DestroyImmediate(this);
    return true;
}

bool MyGameobjectUltil::CreatePointInEdgeBound() {
    if (!HasChildren("CreatePointInEdgeBound")) return false;
    Engine::Bounds box(glm::vec3(0), glm::vec3(1));
    // Every child is measured before the first marker is created, so a child without a collider
    // leaves no partial set of markers behind.
    for (const Transform* child : transform()->children()) {
        const auto collider = PhysicsPieceUltil::ColliderBounds(child->gameObject());
        if (!collider)
            return Refuse("CreatePointInEdgeBound: \"" + child->gameObject()->name() + "\" has no collider");
        const glm::vec3 p = child->localPosition();
        // Only the half-size comes from the collider; the place is the child's local position, so
        // the box stays relative to this object until its position is added below. A child at x 2
        // with half-size 1 stretches the starting range of -0.5 to 0.5 into -0.5 to 3, giving
        // centre 1.25 and half-size 1.75.
        box.Encapsulate(p - collider->extents);
        box.Encapsulate(p + collider->extents);
    }
    const glm::vec3 o = transform()->position();
    const float xmax = o.x + box.center.x + box.extents.x, xmin = o.x + box.center.x - box.extents.x;
    const float zmax = o.z + box.center.z + box.extents.z, zmin = o.z + box.center.z - box.extents.z;
    const float xmid = o.x + box.center.x, zmid = o.z + box.center.z, y = o.y - box.extents.y;
    const struct {
        const char* name;
        float x, z;
    } markers[] = {{"PointCorner_1", xmax, zmax},     {"PointCorner_2", xmin, zmin},      {"PointCorner_3", xmax, zmin},
                   {"PointCorner_4", xmin, zmax},     {"PointMidEdge_left", xmax, zmid},  {"PointMidEdge_right", xmid, zmax},
                   {"PointMidEdge_top", xmid, zmin},  {"PointMidEdge_down", xmin, zmid},  {"PointMid", xmid, zmid}};
    for (const auto& m : markers) Engine::GameObject::Create(m.name)->transform()->SetPosition({m.x, y, m.z});
    return true;
}

bool MyGameobjectUltil::AddComponentToChilds() {
    if (!HasChildren("AddComponentToChilds")) return false;
    auto material = Engine::Resources::Load<Engine::Material>(kPieceMaterial);
    if (!material) return Refuse(std::string("AddComponentToChilds: no material resource \"") + kPieceMaterial + "\"");
    // A first pass that only checks: a missing or empty mesh on any child is refused before a
    // single child has been altered. The second pass relies on it when it dereferences the
    // renderer and mesh unchecked.
    for (const Transform* child : transform()->children()) {
        const auto* renderer = child->gameObject()->GetComponent<Engine::MeshRenderer>();
        if (!renderer || !renderer->mesh() || renderer->mesh()->vertexCount() == 0)
            return Refuse("AddComponentToChilds: \"" + child->gameObject()->name() + "\" draws no mesh");
    }
    // The field is replaced only once the checks have passed, so a refusal above leaves the
    // earlier material in place.
    matBase = std::move(material);
    for (Transform* child : transform()->children()) {
        Engine::GameObject* go = child->gameObject();
        auto* renderer = go->GetComponent<Engine::MeshRenderer>();
        const Engine::Mesh& mesh = *renderer->mesh();
        // The mesh holds unsigned indices while the collision shape takes signed ones, hence the
        // converted copy in the call below.
        const std::vector<uint32_t> indices = mesh.triangles();
        if (!PhysicsPieceUltil::MakeLoosePiece(go, mesh.vertices(), std::vector<int>(indices.begin(), indices.end()),
                                               kPieceMass, kPieceDamping, kPieceDamping))
            return Refuse("AddComponentToChilds: the mesh of \"" + go->name() + "\" makes no collider");
        renderer->SetSharedMaterial(matBase);
        go->SetTag(kPieceTag);
    }
    return true;
}

bool MyGameobjectUltil::ClearChilds() {
    if (!HasChildren("ClearChilds")) return false;
    // Destroying a child changes the parent's list, so the loop runs over a copy.
    const std::vector<Transform*> children = transform()->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) Engine::Object::DestroyImmediate((*it)->gameObject());
    return true;
}

void MyGameobjectUltil::VisitFields(Engine::FieldVisitor& v) {
    v.Field("trParent", trParent);
    v.Field("baseString", baseString);
    v.Field("trBody", trBody);
    v.Resource("matBase", matBase);
}
