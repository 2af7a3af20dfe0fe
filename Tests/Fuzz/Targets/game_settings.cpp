// The game's settings file ("Config/GameSettings"): loaded, then every key read.
#include <string>

#include "MainGame/Scripts/Config/GameSettings.h"
#include "Tests/Fuzz/Targets/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = Fuzz::Text(data, size);
    GameSettings::LoadFromJson(text);
    // Text that is not a JSON object yields no keys, and at most 32 are read.
    for (const std::string& key : Fuzz::ObjectKeys(text)) GameSettings::Get(key);
    // The settings are static, so they are reset before the next input runs.
    GameSettings::Reset();
    return 0;
}
