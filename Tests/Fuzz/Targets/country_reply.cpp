// The country check's reply body (an answer of 200).
#include <string>

#include "LibAdsTracking/Scripts/Tracking/CheckIpLocation.h"
#include "Tests/Fuzz/Targets/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LibAds::CheckIpLocation::ReadAnswer(200, true, std::string(Fuzz::Text(data, size)));
    return 0;
}
