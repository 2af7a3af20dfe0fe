#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Material;

// Reads a material file (Resources/Materials/*.json):
// {"kind": "Lit" | "Unlit" | "Transparent" | "Particle", "color": "#RRGGBB" or [r, g, b, a],
//  "texture": "a/texture/path", "vertexColor": true}; every field may be left out (a white
// lit material). Anything malformed, or a texture that is not there, is refused: null and the
// reason in `error`.
class MaterialLoader {
public:
    static std::shared_ptr<Material> Parse(std::string_view text, const std::string& name, std::string& error);
};

} // namespace Engine
