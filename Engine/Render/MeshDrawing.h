#pragma once
#include <memory>
#include <string_view>

namespace Engine {

class GameObject;
class Material;

// Gives an object made in code a MeshFilter and MeshRenderer. The header names no render type,
// so layers whose own headers clash with the renderer's (the 3-D physics bounds) can use it.
class MeshDrawing {
public:
    // A built-in mesh path ("Builtin/Sphere") drawn with one material.
    static void Add(GameObject* object, std::string_view builtinMesh, std::shared_ptr<Material> material);
};

} // namespace Engine
