#pragma once
#include <string>

namespace LibAds {

// What the "Applovin" network tells about one shown ad.
struct MaxAdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string networkName;
    std::string placement;
    double revenue = 0.0;
};

} // namespace LibAds
