#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "LibAdsTracking/Scripts/Core/AdsEnums.h"

namespace LibAds {

// How many native ads to keep preloaded per (layout, close script) pair, read from the CSV text
// resource "configCacheNative". A pair that is missing or 0 is not offered.
class NativeCacheTable {
public:
    using Table = std::map<std::pair<NativeLayoutType, NativeScriptType>, int32_t>;

    static constexpr std::string_view Resource = "configCacheNative";

    static int32_t GetCacheCount(NativeLayoutType layout, NativeScriptType script);
    static Table Load();
    static void Reload();
    // Parses one CSV text with the table's rules (Load reads the resource and calls this).
    static Table Parse(std::string_view text);
};

} // namespace LibAds
