#include "Engine/Resources/BuiltinLoaders.h"

#include <filesystem>

#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TextAsset.h"

namespace Engine {

void RegisterBuiltinLoaders() {
    Resources::RegisterLoader<TextAsset>({".txt", ".json", ".csv", ".xml", ".bytes", ".html", ".yaml"},
                                         [](const ResourceFile& f) {
                                             return std::make_shared<TextAsset>(
                                                 std::filesystem::path(f.filePath).stem().string(), f.ReadAll());
                                         });
}

} // namespace Engine
