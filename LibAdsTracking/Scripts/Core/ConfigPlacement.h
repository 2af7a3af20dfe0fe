#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "LibAdsTracking/Scripts/Core/ConfigAdsDetail.h"

namespace LibAds {

// One named placement. `main` may hold empty slots (a null in the document): a draw can land on
// one, which then shows nothing and lets the backfill try.
class ConfigPlacement {
public:
    bool enabled = false;
    int32_t intervalBetweenAds = 0;
    std::vector<std::shared_ptr<ConfigAdsDetail>> main;
    std::shared_ptr<ConfigAdsDetail> backfill;
};

} // namespace LibAds
