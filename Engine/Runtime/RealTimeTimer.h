#pragma once
#include <cstdint>
#include <functional>

namespace Engine {

// Runs an action after a number of real seconds, tied to no object: it fires even while every
// object is inactive and the time scale is 0. Actions run on the main thread in the routine
// phase; a throwing action is logged.
class RealTimeTimer {
public:
    using Id = uint64_t;
    static Id After(double seconds, std::function<void()> action);
    // Harmless for a fired or unknown id.
    static void Cancel(Id id);
    static int pendingCount();

    // Called by the runtime once per frame.
    static void Poll();
    static void Clear();
};

} // namespace Engine
