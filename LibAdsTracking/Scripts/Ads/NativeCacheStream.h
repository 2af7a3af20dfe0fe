#pragma once
#include <cstdint>

#include "LibAdsTracking/Scripts/Core/ConfigAdsDetail.h"

namespace LibAds {

// The native cache stream shared by both networks. Its static part: the close countdown of a
// native view and the call-to-action colour draw before each collapsible show.
class NativeCacheStream {
public:
    static int32_t ViewCloseCountdown(const ConfigAdsDetail& usage);
    // Draws AdmobNative::CollapCtaColor from the engine's colour list.
    static void RandomizeCollapCtaColor();
};

} // namespace LibAds
