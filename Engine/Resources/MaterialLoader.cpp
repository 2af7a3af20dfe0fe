/*
 * Builds a Material from JSON text in one pass over the top-level fields, applying each to a fresh
 * object as it is met. Colours go through ReadJsonColor and textures through the Resources cache,
 * so parsing a material can itself load a texture file. The first bad field ends the parse with
 * null, and the half-filled material is dropped.
 */
#include "Engine/Resources/MaterialLoader.h"

#include <nlohmann/json.hpp>

#include "Engine/IO/JsonRead.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Resources/JsonColor.h"
#include "Engine/Resources/Resources.h"

namespace Engine {
namespace {
struct KindName {
    MaterialKind kind;
    const char* name;
};
constexpr KindName kKinds[] = {{MaterialKind::Lit, "Lit"},
                               {MaterialKind::Unlit, "Unlit"},
                               {MaterialKind::Transparent, "Transparent"},
                               {MaterialKind::Particle, "Particle"}};
} // namespace

std::shared_ptr<Material> MaterialLoader::Parse(std::string_view text, const std::string& name, std::string& error) {
    using json = nlohmann::json;
    // The refusal of a texture shows the value as text, which is written recursively.
    if (const size_t at = JsonRead::TooDeepAt(text); at != std::string_view::npos) {
        error = "nested deeper than " + std::to_string(JsonRead::kMaxDepth) + " levels at byte " + std::to_string(at);
        return nullptr;
    }
    json doc;
    try {
        doc = json::parse(text);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    if (!doc.is_object()) {
        error = "a material is an object";
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    m->name = name;
    // The JSON library keeps object keys sorted, so the fields are applied as color, kind,
    // texture, vertexColor, whatever their order in the file.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& k = it.key();
        const json& v = it.value();
        if (k == "kind") {
            const KindName* found = nullptr;
            for (const KindName& kn : kKinds) {
                // The match is exact, letter case included. A value that is not a string matches
                // nothing and ends in the same refusal as an unknown name.
                if (v.is_string() && v.get<std::string>() == kn.name) found = &kn;
            }
            if (!found) {
                error = "\"kind\" must be Lit, Unlit, Transparent or Particle";
                return nullptr;
            }
            m->SetKind(found->kind);
        } else if (k == "color") {
            Color c;
            if (!ReadJsonColor(v, c)) {
                error = "\"color\" is not a colour";
                return nullptr;
            }
            m->SetColor(c);
        } else if (k == "vertexColor") {
            if (!v.is_boolean()) {
                error = "\"vertexColor\" must be true or false";
                return nullptr;
            }
            m->SetUseVertexColor(v.get<bool>());
        } else if (k == "texture") {
            // A value that is not a string is treated like a path without a texture: both leave t
            // null, and the message shows the value as JSON.
            auto t = v.is_string() ? Resources::Load<Texture2D>(v.get<std::string>()) : nullptr;
            if (!t) {
                error = "no texture at " + v.dump();
                return nullptr;
            }
            m->SetMainTexture(t);
        } else {
            error = "unknown field '" + k + "'";
            return nullptr;
        }
    }
    return m;
}

} // namespace Engine
