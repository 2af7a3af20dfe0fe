// The native ads cache table (CSV).
#include "LibAdsTracking/Scripts/Core/NativeCacheTable.h"
#include "Tests/Fuzz/Targets/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The parsed table is dropped: an input passes as soon as Parse returns, whatever rows the
    // text held.
    LibAds::NativeCacheTable::Parse(Fuzz::Text(data, size));
    return 0;
}
