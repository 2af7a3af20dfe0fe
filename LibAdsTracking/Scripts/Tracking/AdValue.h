#pragma once
#include <cstdint>
#include <string>

namespace LibAds {

// A paid-impression value as the "Admob" network reports it: micros of the currency unit.
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode;
    int precision = 0;  // reported by the network, not used
};

} // namespace LibAds
