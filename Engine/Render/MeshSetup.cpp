/*
 * Ties the model and material parsers to their resource types and gives three component types
 * their registered names. Each loader reads the whole file and passes the text and resource path
 * to its parser. A refused file is logged with the parser's reason, and the loader returns null
 * for it.
 */
#include "Engine/Render/MeshSetup.h"

#include "Engine/Core/Debug.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Resources/ComponentRegistry.h"
#include "Engine/Resources/MaterialLoader.h"
#include "Engine/Resources/ModelLoader.h"
#include "Engine/Resources/Resources.h"

namespace Engine {

void RegisterMeshDrawing() {
    // Both loaders name the same extension, so the type argument is what tells a mesh from a
    // material here.
    Resources::RegisterLoader<Mesh>({".json"}, [](const ResourceFile& f) -> std::shared_ptr<Mesh> {
        std::string error;
        auto m = ModelLoader::Parse(f.ReadAll(), f.resourcePath, error);
        if (!m) Debug::LogError("Mesh: " + f.filePath + " refused: " + error);
        return m;
    });
    Resources::RegisterLoader<Material>({".json"}, [](const ResourceFile& f) -> std::shared_ptr<Material> {
        std::string error;
        auto m = MaterialLoader::Parse(f.ReadAll(), f.resourcePath, error);
        if (!m) Debug::LogError("Material: " + f.filePath + " refused: " + error);
        return m;
    });
    ComponentRegistry::Register<MeshFilter>("MeshFilter");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<Light>("Light");
}

} // namespace Engine
