// The ads placement configuration: read, then written back and read again (what the store
// keeps must read as it was written).
#include <cstdlib>
#include <string>

#include "LibAdsTracking/Scripts/Core/ConfigAds.h"
#include "Tests/Fuzz/Targets/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto config = LibAds::ConfigAds::FromJson(Fuzz::Text(data, size));
    if (!config) return 0;
    for (const auto& [name, placement] : config->placements) config->GetPlacement(name);
    const std::string written = config->ToJson();
    const auto again = LibAds::ConfigAds::FromJson(written);
    if (!again || again->ToJson() != written) std::abort();  // a written configuration reads back
    return 0;
}
