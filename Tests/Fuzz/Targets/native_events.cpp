// The native ads bridges' outside texts: the modules' JSON events (both networks), and layout
// templates with their screen, close-button and ratio tokens replaced.
#include <cstdlib>
#include <optional>
#include <utility>
#include <string>

#include "LibAdsTracking/Scripts/Ads/AdmobNative.h"
#include "LibAdsTracking/Scripts/Ads/AdmobNativeEvent.h"
#include "LibAdsTracking/Scripts/Ads/MaxNativeEvent.h"
#include "LibAdsTracking/Scripts/Utils/UltilsFuntion.h"
#include "Tests/Fuzz/Targets/FuzzSupport.h"

namespace {
// Holds the template that the loader set in LLVMFuzzerInitialize hands out, whatever path is asked
// for. The string is a static local and lives across inputs, so each run must overwrite it before
// it builds a layout.
std::string& CurrentTemplate() {
    static std::string text;
    return text;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLogs();
    LibAds::UltilsFuntion::SetTextLoaderForTesting(
        [](std::string_view) -> std::optional<std::string> { return CurrentTemplate(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = Fuzz::Text(data, size);
    std::string error;
    const auto event = LibAds::AdmobNativeEvent::Parse(text, error);
    if (!event && error.empty()) std::abort();  // a refusal always says why
    volatile size_t sink = event ? event->event.size() + event->data.AdUnitName.size() : 0;
    std::string maxError;
    const auto maxEvent = LibAds::MaxNativeEvent::Parse(text, maxError);
    if (!maxEvent && maxError.empty()) std::abort();
    if (maxEvent.has_value() != event.has_value()) std::abort();  // one reading of the JSON for both
    sink = sink + (maxEvent ? maxEvent->data.AdUnitName.size() : 0);

    const std::string json(text);
    // An ordinary screen, an empty one and the two ends of int. The lowest value is written as
    // -2147483647 - 1 because 2147483648 does not fit an int.
    for (const auto& [w, h] : {std::pair{360, 640}, std::pair{0, 0}, std::pair{2147483647, -2147483647 - 1}}) {
        sink = sink + LibAds::AdmobNative::ReplaceRatioTokens(json, w, h).size();
    }
    // Must come before BuildLayoutJson, or a layout cached from an earlier input could be used in
    // place of this one.
    LibAds::AdmobNative::ClearLayoutCacheForTesting();
    CurrentTemplate() = json;
    const auto plan = LibAds::AdmobNative::BuildCollapClosePlan(5);
    // An empty result is accepted here; only a layout that was built adds its size.
    if (auto layout = LibAds::AdmobNative::BuildLayoutJson("nativeLayoutFuzz", plan)) sink = sink + layout->size();
    (void)sink;
    return 0;
}
