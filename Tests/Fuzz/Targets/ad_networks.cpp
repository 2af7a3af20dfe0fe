// The simulated ad networks' settings file ("Config/ad_networks"), read for each network and
// native-ad module; a refusal is an exception, which the loader logs.
#include <exception>

#include "Engine/Services/SimulatedNativeSettings.h"
#include "Engine/Services/SimulatedNetworkSettings.h"
#include "Tests/Fuzz/Targets/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const char* network : {"admob", "applovin"}) {
        try {
            const auto settings = Engine::SimulatedNetworkSettings::FromJson(Fuzz::Text(data, size), network);
            for (const auto& [id, unit] : settings.units) settings.Unit(id);
        } catch (const std::exception&) {
        }
    }
    for (const char* module : {"admobNative", "maxNative"}) {
        try {
            const auto settings = Engine::SimulatedNativeSettings::FromJson(Fuzz::Text(data, size), module);
            for (const auto& name : settings.missingClasses) settings.IsMissing(name);
        } catch (const std::exception&) {
        }
    }
    return 0;
}
