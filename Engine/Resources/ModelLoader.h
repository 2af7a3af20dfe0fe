#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Mesh;

// Reads a mesh from a model file (Resources/Models/*.json):
// {"vertices": [[x, y, z], ...], "normals": [[x, y, z], ...], "uv": [[u, v], ...],
//  "colors": ["#RRGGBB" or [r, g, b, a], ...], "subMeshes": [[i0, i1, i2, ...], ...]}
// Normals, uv and colours may be left out (normals are then computed). Anything malformed is
// refused: null and the reason in `error`.
class ModelLoader {
public:
    static std::shared_ptr<Mesh> Parse(std::string_view text, const std::string& name, std::string& error);
};

} // namespace Engine
