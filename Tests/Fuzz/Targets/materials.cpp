// The material reader: a material file read into a Material (textures looked up in the
// shipped resources), then every property read as the renderer reads it.
#include <cmath>
#include <string>

#include "Engine/Platform/PresentationSetup.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Resources/MaterialLoader.h"
#include "Tests/Fuzz/Targets/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLogs();
    Engine::RegisterPresentation();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto material = Engine::MaterialLoader::Parse(Fuzz::Text(data, size), "Materials/fuzz", error);
    if (!material) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    // An accepted colour is finite: an infinity would be clamped here but not in the shader.
    const Engine::Color& c = material->color();
    for (float f : {c.r, c.g, c.b, c.a}) {
        if (!std::isfinite(f)) std::abort();
    }
    volatile int sink = material->color().ToColor32().a + static_cast<int>(material->kind());
    sink = sink + material->blended() + material->lit() + material->useVertexColor();
    if (const auto& t = material->mainTexture()) sink = sink + t->width() * t->height();
    (void)sink;
    return 0;
}
