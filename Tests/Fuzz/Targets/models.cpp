// The mesh model reader: a model file read into a Mesh, then the mesh built as the renderer
// needs it (bounds, normals, every sub-mesh's triangles and the colours).
#include <cmath>
#include <string>

#include "Engine/Render/Mesh.h"
#include "Engine/Resources/ModelLoader.h"
#include "Tests/Fuzz/Targets/FuzzSupport.h"

namespace {
void Finite(const glm::vec3& v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto mesh = Engine::ModelLoader::Parse(Fuzz::Text(data, size), "Models/fuzz", error);
    if (!mesh) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    // What the reader accepts must build into a finite box and finite normals (NaN in either
    // would cull or light the model wrongly, without a word).
    for (const glm::vec3& v : mesh->vertices()) Finite(v);
    mesh->RecalculateBounds();
    Finite(mesh->bounds().center);
    Finite(mesh->bounds().extents);
    mesh->RecalculateNormals();
    for (const glm::vec3& n : mesh->normals()) Finite(n);
    volatile float sink = mesh->bounds().size().x;
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        for (uint32_t i : mesh->GetTriangles(s)) {
            if (i >= static_cast<uint32_t>(mesh->vertexCount())) std::abort();
            sink = sink + mesh->normals()[i].y;
        }
    }
    for (const auto& c : mesh->colors()) sink = sink + c.a;
    (void)sink;
    return 0;
}
