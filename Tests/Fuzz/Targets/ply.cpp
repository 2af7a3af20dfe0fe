// The PLY point reader: a point list read from text, every accepted point checked finite and a
// refusal checked to say why.
#include <cmath>
#include <cstdlib>

#include "MainGame/Scripts/Utils/ReadFilePly.h"
#include "Tests/Fuzz/Targets/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ReadFilePly::ParseResult result = ReadFilePly::ParsePlyText(Fuzz::Text(data, size));
    if (!result.ok()) {
        if (!result.points.empty()) std::abort();  // a refusal gives no points
        return 0;
    }
    for (const auto& p : result.points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();
    }
    return 0;
}
