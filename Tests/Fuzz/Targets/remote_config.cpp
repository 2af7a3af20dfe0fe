// The remote-config files: the first byte picks the store of activated values (a restart reads
// it) or the "server" values (fetched and activated); then every key is read as each type.
#include <string>

#include "Engine/Services/RemoteConfigService.h"
#include "Tests/Fuzz/Targets/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const std::string folder = Fuzz::ScratchFolder();
    const bool store = data[0] % 2 == 0;
    Engine::RemoteConfigSettings settings;
    settings.storePath = folder + "/remote-config.json";
    settings.serverValuesPath = folder + "/remote-config-server.json";
    Fuzz::WriteFile(store ? settings.storePath : settings.serverValuesPath, Fuzz::Text(data + 1, size - 1));
    if (!store) Fuzz::WriteFile(settings.storePath, "");
    Engine::RemoteConfigService service(settings, [] { return 0.0; });
    if (!store) {
        service.FetchAsync();
        service.Poll();
        service.ActivateAsync();
        service.Poll();
    }
    for (const std::string& key : service.Keys()) {
        const Engine::RemoteConfigValue value = service.GetValue(key);
        value.LongValue();
        value.DoubleValue();
        value.BooleanValue();
    }
    return 0;
}
