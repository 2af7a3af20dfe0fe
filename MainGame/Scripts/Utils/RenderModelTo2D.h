#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "Engine/Scene/Behaviour.h"

namespace Engine {
class RenderTexture;
}

// Saves the picture of a render texture as a PNG thumbnail in the data folder's "RenderModel".
class RenderModelTo2D : public Engine::Behaviour {
public:
    std::shared_ptr<Engine::RenderTexture> _renderTexture;
    // The thumbnail's file name without extension: a plain name, never a path.
    std::string filename;
    // The path pattern, "{0}" standing for the file name.
    std::string PathSave;

    static constexpr std::string_view kFolder = "RenderModel";

    // Writes "<data folder>/RenderModel/<filename>.png" (replacing it) atomically; false with a
    // logged error, and nothing written, for an unset render texture or a bad file name.
    bool StartRender();
    // Empty, or holding "/", "\", ".." or a NUL, the name could leave the folder: refused.
    static bool IsSafeFileName(std::string_view name);
    // The data folder's pattern "<folder>/RenderModel/{0}.png".
    static std::string PathPattern();

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
};
