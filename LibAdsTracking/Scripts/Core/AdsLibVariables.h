#pragma once
#include <cstdint>

namespace LibAds {

enum class CauseLeaveGame : int32_t { None = 0, RateGame = 1, ShowAds = 2 };

// Why the user last left the app; a pending cause suppresses the next return-game ad.
class AdsLibVariables {
public:
    static inline CauseLeaveGame causeLeaveGame = CauseLeaveGame::None;

    static void ClearShowAdsCause() {
        if (causeLeaveGame == CauseLeaveGame::ShowAds) causeLeaveGame = CauseLeaveGame::None;
    }
};

} // namespace LibAds
