#pragma once
#include <cstddef>
#include <functional>

namespace LibAds {

// Hands work from network threads to the main thread. Post is safe from any thread and never
// throws; Poll runs the queued actions in order, each under its own guard, once per frame.
class MainThreadQueue {
public:
    static void Post(std::function<void()> action);
    static void Poll();
    static std::size_t PendingCount();
    // Makes the frame loop run Poll once per frame (before routines resume); safe to call often.
    static void HookFramePoll();
};

} // namespace LibAds
