#pragma once
#include <string>

namespace LibAds {

// Library-wide switches, copied from the front object's options when it is created.
class AdsLibConfig {
public:
    static inline bool IsOffAds = false;
    static inline std::string URL_CHECK_LOCATION;
};

} // namespace LibAds
