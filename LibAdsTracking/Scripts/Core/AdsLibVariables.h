#pragma once
#include <atomic>
#include <cstdint>

namespace LibAds {

enum class CauseLeaveGame : int32_t { None = 0, RateGame = 1, ShowAds = 2 };

// Why the user last left the app; a pending cause suppresses the next return-game ad.
// Atomic: a network's click event may set it from the network's own thread.
class AdsLibVariables {
public:
    static inline std::atomic<CauseLeaveGame> causeLeaveGame{CauseLeaveGame::None};

    static void ClearShowAdsCause() {
        CauseLeaveGame expected = CauseLeaveGame::ShowAds;
        causeLeaveGame.compare_exchange_strong(expected, CauseLeaveGame::None);
    }
};

} // namespace LibAds
