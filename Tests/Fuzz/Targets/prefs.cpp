// The preferences file: loaded as a new run would, every key read as each kind, then one change
// written through.
#include <string>

#include "Engine/Prefs/PlayerPrefs.h"
#include "Tests/Fuzz/Targets/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = Fuzz::ScratchFolder() + "/prefs.json";
    const std::string_view text = Fuzz::Text(data, size);
    Fuzz::WriteFile(path, text);
    Engine::PlayerPrefs::SetFilePathForTesting(path);
    for (const std::string& key : Fuzz::ObjectKeys(text)) {
        if (!Engine::PlayerPrefs::HasKey(key)) continue;
        Engine::PlayerPrefs::GetInt(key, 7);
        Engine::PlayerPrefs::GetFloat(key, 7.0f);
        Engine::PlayerPrefs::GetString(key, "7");
    }
    Engine::PlayerPrefs::SetInt("fuzz.probe", int(size));
    return 0;
}
