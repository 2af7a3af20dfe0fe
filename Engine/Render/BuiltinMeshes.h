#pragma once
#include <memory>
#include <string_view>

namespace Engine {

class Mesh;

// The shapes every project has: unit cube, sphere (diameter 1), cylinder and capsule (height 2,
// radius 0.5), quad (1 x 1) and plane (10 x 10). Made on first use and shared.
class BuiltinMeshes {
public:
    // By path "Builtin/Cube", "Builtin/Sphere", ...; null for another name.
    static std::shared_ptr<Mesh> Get(std::string_view path);
    static std::shared_ptr<Mesh> MakeCube();
    static std::shared_ptr<Mesh> MakeSphere();
    static std::shared_ptr<Mesh> MakeCylinder();
    static std::shared_ptr<Mesh> MakeCapsule();
    static std::shared_ptr<Mesh> MakeQuad();
    static std::shared_ptr<Mesh> MakePlane();
};

} // namespace Engine
