#pragma once
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "LibAdsTracking/Scripts/Core/AdsEnums.h"

namespace LibAds {

// Static helpers of the ads library (not the game's namesake).
class UltilsFuntion {
public:
    // Text of the text resource at `path` (no extension), or the empty text when there is none.
    static std::string LoadTextFile(std::string_view path);

    // Member by name with letter case ignored; a name that is no member is an error for the caller.
    template <class E>
    static E ParseEnum(std::string_view text) {
        if (auto e = EnumFromNameIgnoreCase<E>(text)) return *e;
        throw std::invalid_argument("'" + std::string(text) + "' is no member of the enumeration");
    }

    // Tests supply text resources without files: the loader answers a path or nothing.
    using TextLoader = std::function<std::optional<std::string>(std::string_view path)>;
    static void SetTextLoaderForTesting(TextLoader loader);
};

} // namespace LibAds
