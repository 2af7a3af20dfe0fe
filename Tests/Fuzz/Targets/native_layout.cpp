// The layout texts that the simulated native-ad module draws: a refusal always says why, and a
// layout it accepts has sizes it can draw.
#include <cmath>
#include <cstdlib>
#include <string>

#include "Engine/Services/SimulatedNativeLayout.h"
#include "Tests/Fuzz/Targets/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto layout = Engine::SimulatedNativeLayout::Parse(Fuzz::Text(data, size), error);
    if (!layout) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (float v : {layout->width, layout->height, layout->media.w, layout->cta.h, layout->close.size}) {
        if (!std::isfinite(v) || v < 0) std::abort();
    }
    return 0;
}
