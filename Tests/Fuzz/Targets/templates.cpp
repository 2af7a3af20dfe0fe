// The JSON template reader: a template (first byte even) or a scene (odd), then every object it
// read instantiated into a fresh scene and laid out.
#include <string>

#include "Engine/Platform/PresentationSetup.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Resources/SceneAsset.h"
#include "Engine/Resources/TemplateReader.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Object.h"
#include "Engine/UI/UISystem.h"
#include "Tests/Fuzz/Targets/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLogs();
    Engine::RegisterPresentation();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text = Fuzz::Text(data + 1, size - 1);
    Engine::Runtime::Get().Reset();
    Engine::Screen::Reset();
    Engine::Screen::SetSize(1000, 2000);
    if (data[0] % 2 == 0) {
        auto parsed = Engine::TemplateReader::Parse(text, "Fuzz.json");
        if (parsed.root) Engine::Object::Instantiate(parsed.root);
    } else {
        auto parsed = Engine::TemplateReader::ParseScene(text, "Fuzz.json");
        if (parsed.scene) {
            for (const auto& root : parsed.scene->roots) Engine::Object::Instantiate(root);
        }
    }
    Engine::UISystem::UpdateLayout();
    Engine::Runtime::Get().Reset();
    return 0;
}
