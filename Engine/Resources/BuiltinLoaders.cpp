/*
 * Connects file extensions to the code that builds text, object template and scene assets. Each
 * loader reads the whole file and returns a shared asset. The .json extension is registered for
 * all three types, so the extension alone does not tell what a file holds.
 */
#include "Engine/Resources/BuiltinLoaders.h"

#include <filesystem>

#include "Engine/Core/Debug.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/SceneAsset.h"
#include "Engine/Resources/TemplateReader.h"
#include "Engine/Resources/TextAsset.h"
#include "Engine/Scene/GameObject.h"

namespace Engine {

void RegisterBuiltinLoaders() {
    Resources::RegisterLoader<TextAsset>({".txt", ".json", ".csv", ".xml", ".bytes", ".html", ".yaml"},
                                         [](const ResourceFile& f) {
                                             // The asset is named after the file without folder or
                                             // last extension: "ui/menu.json" becomes "menu".
                                             return std::make_shared<TextAsset>(
                                                 std::filesystem::path(f.filePath).stem().string(), f.ReadAll());
                                         });
    Resources::RegisterLoader<GameObject>({".json"}, [](const ResourceFile& f) -> std::shared_ptr<GameObject> {
        auto result = TemplateReader::Parse(f.ReadAll(), f.filePath);
        // A parse error is logged here, and the caller then receives whatever root the parser left
        // in its result.
        if (!result.error.empty()) Debug::LogError(result.error);
        return result.root;
    });
    Resources::RegisterLoader<SceneAsset>({".json"}, [](const ResourceFile& f) -> std::shared_ptr<SceneAsset> {
        auto result = TemplateReader::ParseScene(f.ReadAll(), f.filePath);
        if (!result.error.empty()) Debug::LogError(result.error);
        return result.scene;
    });
}

} // namespace Engine
