/*
 * Turns JSON text into a Mesh in two stages: the arrays are read and checked first, and the mesh
 * is filled from them only when all have passed. Vertices are read before the rest because their
 * number fixes the length of the other per-vertex arrays and the range of the triangle indices.
 * Trouble is reported by throwing, and the one catch in Parse turns it into null and a message.
 */
#include "Engine/Resources/ModelLoader.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "Engine/IO/JsonRead.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Resources/JsonColor.h"

namespace Engine {
namespace {
using json = nlohmann::json;

// Shares std::exception as a base with the JSON library's own errors, so a single handler in Parse
// takes both.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads rows of N numbers, such as [[0, 1, 0], [1, 0, 0]] for N = 3. An absent key gives an empty
// vector, which is how Parse learns that it was left out. Passing SIZE_MAX as expected turns the
// length check off, as the vertices need.
template <int N>
std::vector<glm::vec<N, float>> Vectors(const json& doc, const char* key, size_t expected) {
    std::vector<glm::vec<N, float>> out;
    auto it = doc.find(key);
    if (it == doc.end()) return out;
    if (!it->is_array()) throw Refusal(std::string("\"") + key + "\" must be an array");
    if (expected != SIZE_MAX && it->size() != expected) {
        throw Refusal(std::string("\"") + key + "\" has " + std::to_string(it->size()) + " entries for " +
                      std::to_string(expected) + " vertices");
    }
    out.reserve(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        const json& e = (*it)[i];
        if (!e.is_array() || e.size() != N) {
            throw Refusal(std::string("\"") + key + "\"[" + std::to_string(i) + "] must be " + std::to_string(N) + " numbers");
        }
        glm::vec<N, float> v;
        for (int k = 0; k < N; ++k) {
            // A number beyond the float range would turn into an infinity, and the bounds and
            // normals built from it into NaN.
            v[k] = JsonRead::As<float>(e[static_cast<size_t>(k)], std::string(key) + "[" + std::to_string(i) + "]");
        }
        out.push_back(v);
    }
    return out;
}
} // namespace

std::shared_ptr<Mesh> ModelLoader::Parse(std::string_view text, const std::string& name, std::string& error) {
    try {
        // A model nests three levels; anything far deeper is not one.
        if (const size_t at = JsonRead::TooDeepAt(text); at != std::string_view::npos) {
            throw Refusal("nested deeper than " + std::to_string(JsonRead::kMaxDepth) + " levels at byte " + std::to_string(at));
        }
        const json doc = json::parse(text);
        if (!doc.is_object()) throw Refusal("a model is an object");
        // Without this check a misspelt optional field, "normal" say, would pass as one left out.
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const std::string& k = it.key();
            if (k != "vertices" && k != "normals" && k != "uv" && k != "colors" && k != "subMeshes") {
                throw Refusal("unknown field '" + k + "'");
            }
        }
        if (!doc.contains("vertices")) throw Refusal("a model needs \"vertices\"");
        auto vertices = Vectors<3>(doc, "vertices", SIZE_MAX);
        const size_t n = vertices.size();
        auto normals = Vectors<3>(doc, "normals", n);
        auto uv = Vectors<2>(doc, "uv", n);
        std::vector<Color32> colors;
        if (auto it = doc.find("colors"); it != doc.end()) {
            if (!it->is_array() || it->size() != n) throw Refusal("\"colors\" needs one colour per vertex");
            colors.reserve(n);
            for (size_t i = 0; i < n; ++i) {
                Color c;
                if (!ReadJsonColor((*it)[i], c)) throw Refusal("\"colors\"[" + std::to_string(i) + "] is not a colour");
                colors.push_back(c.ToColor32());
            }
        }
        std::vector<std::vector<uint32_t>> subs;
        if (auto it = doc.find("subMeshes"); it != doc.end()) {
            if (!it->is_array()) throw Refusal("\"subMeshes\" must be an array of index arrays");
            for (size_t s = 0; s < it->size(); ++s) {
                const json& list = (*it)[s];
                const std::string where = "\"subMeshes\"[" + std::to_string(s) + "]";
                if (!list.is_array()) throw Refusal(where + " must be an array of indices");
                // Three indices make a triangle: 6 pass as two triangles, 7 are refused, and an
                // empty list passes.
                if (list.size() % 3 != 0) throw Refusal(where + " does not hold whole triangles");
                std::vector<uint32_t> idx;
                idx.reserve(list.size());
                for (const json& i : list) {
                    // The sign is tested before the cast, since -1 as a size_t would be a huge
                    // number. With 4 vertices the indices 0 to 3 pass.
                    if (!i.is_number_integer() || i.get<long long>() < 0 || static_cast<size_t>(i.get<long long>()) >= n) {
                        throw Refusal(where + " holds an index that is not one of the " + std::to_string(n) + " vertices");
                    }
                    idx.push_back(static_cast<uint32_t>(i.get<long long>()));
                }
                subs.push_back(std::move(idx));
            }
        }
        auto mesh = std::make_shared<Mesh>();
        mesh->name = name;
        mesh->SetVertices(std::move(vertices));
        mesh->SetUVs(std::move(uv));
        mesh->SetColors(std::move(colors));
        // The count is set before SetTriangles addresses the sub-meshes by number. Without
        // "subMeshes" it is 0 and the loop below does nothing.
        mesh->SetSubMeshCount(static_cast<int>(subs.size()));
        for (size_t s = 0; s < subs.size(); ++s) mesh->SetTriangles(std::move(subs[s]), static_cast<int>(s));
        // Comes last because computed normals are derived from the positions and triangles set
        // above.
        if (normals.empty()) mesh->RecalculateNormals();
        else mesh->SetNormals(std::move(normals));
        return mesh;
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

} // namespace Engine
