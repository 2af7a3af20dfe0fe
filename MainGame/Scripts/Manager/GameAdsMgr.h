#pragma once
#include <functional>
#include <memory>
#include <string>

#include "LibAdsTracking/Scripts/Core/AdViewAlign.h"

class AdsFront;

// The game's facade onto the ads library: the game's placements and the fallbacks between
// them (collapsible, else MREC, else banner). Holds no state beyond the library it talks to.
class GameAdsMgr {
public:
    using Action = std::function<void()>;

    // Hooks the library's toast and collapsible notices to the shell; each replaces the last.
    static void Init();

    static bool IsInterReady();
    static void ShowInter(Action onClosed);
    static bool IsRewardReady();
    static void ShowReward(Action onRewarded);
    static void ShowBanner();
    static void HideBanner();
    static bool IsMrecReady();
    static bool ShowMrec(LibAds::AdViewAlign align);
    static void HideMrec();
    static void ShowMrecOrBanner();
    static void ShowCollapOrMrecOrBanner(const std::string& collapPlacement);
    static void HideCollapAndMrec(const std::string& collapPlacement);
    static void OnCollapHiddenByUser(const std::string& placement);

    // The library the shell talks to: the real one unless a test set another.
    static AdsFront& Front();
    // Puts `front` in the library's place (null: the real library again).
    static void SetFrontForTesting(AdsFront* front);
};
