/*
 * Holds the answer in one process-wide atomic flag, created as true on first use and changed only
 * by SetReachable.
 */
#include "Engine/Services/NetworkReachability.h"

#include <atomic>

namespace Engine {
namespace {
std::atomic<bool>& Reachable() {
    static std::atomic<bool> reachable{true};
    return reachable;
}
} // namespace

bool NetworkReachability::IsReachable() { return Reachable().load(); }
void NetworkReachability::SetReachable(bool reachable) { Reachable().store(reachable); }

} // namespace Engine
