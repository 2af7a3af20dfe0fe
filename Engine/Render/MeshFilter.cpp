/*
 * Hands out a private copy of the mesh on first request and ties the mesh field to a resource
 * path. The owned_ flag links the two: mesh() clones only while it is false, and visiting the
 * fields clears it, since the visit may have put a shared mesh back.
 */
#include "Engine/Render/MeshFilter.h"

#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Resources/Resources.h"

namespace Engine {

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (!owned_ && sharedMesh) {
        auto copy = sharedMesh->Clone();
        copy->name = sharedMesh->name + " (Instance)";
        sharedMesh = copy;
    }
    owned_ = true;
    return sharedMesh;
}

void MeshFilter::VisitFields(FieldVisitor& v) {
    ResourceSlot slot{&sharedMesh, std::type_index(typeid(Mesh)),
                      [](void* f, const std::string& path) {
                          auto m = Mesh::IsBuiltinPath(path) ? Mesh::Builtin(path) : Resources::Load<Mesh>(path);
                          *static_cast<std::shared_ptr<Mesh>*>(f) = m;
                          return m != nullptr;
                      },
                      [](const void* f) {
                          const Mesh* m = static_cast<const std::shared_ptr<Mesh>*>(f)->get();
                          // Compares the pointer as well as the name, so a different mesh that
                          // happens to be called "Cube" is not written out as "Builtin/Cube".
                          if (m && Mesh::Builtin("Builtin/" + m->name).get() == m) return "Builtin/" + m->name;
                          return Resources::PathOf(m);
                      },
                      [](void* d, const void* s) {
                          *static_cast<std::shared_ptr<Mesh>*>(d) = *static_cast<const std::shared_ptr<Mesh>*>(s);
                      },
                      [](const void* f) { return static_cast<const std::shared_ptr<Mesh>*>(f)->get() == nullptr; }};
    v.ResourceRef("mesh", slot);
    owned_ = false;
}

} // namespace Engine
