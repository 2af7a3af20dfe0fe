#pragma once
#include <memory>

#include "Engine/Render/Mesh.h"
#include "Engine/Scene/Component.h"

namespace Engine {

// Holds the mesh its object's MeshRenderer draws. `sharedMesh` may be used by many objects;
// mesh() first replaces it with this object's own copy.
class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;

    std::shared_ptr<Mesh> mesh();
    // The template field "mesh": a built-in ("Builtin/Cube") or a model path ("Models/tree").
    void VisitFields(FieldVisitor& v) override;

private:
    bool owned_ = false;
};

} // namespace Engine
