#pragma once

namespace Engine {

// Whether the device can reach the network. A desktop always can; tests switch it off to run
// the "no network" paths. Thread-safe.
class NetworkReachability {
public:
    static bool IsReachable();
    static void SetReachable(bool reachable);
};

} // namespace Engine
