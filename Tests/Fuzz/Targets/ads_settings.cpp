// The ads library's settings file ("Config/ads_settings"); a refusal is an exception, which the
// loader logs.
#include <exception>

#include "LibAdsTracking/Scripts/Core/AdsSettings.h"
#include "Tests/Fuzz/Targets/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        LibAds::AdsSettings::FromJson(Fuzz::Text(data, size));
    } catch (const std::exception&) {
    }
    return 0;
}
