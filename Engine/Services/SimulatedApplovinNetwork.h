#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Core/Random.h"
#include "Engine/Render/Color.h"
#include "Engine/Services/SimulatedAdScreen.h"
#include "Engine/Services/SimulatedAdTypes.h"
#include "Engine/Services/SimulatedNetworkSettings.h"
#include "Engine/Services/SimulatedSchedule.h"

namespace Engine {

// A desktop stand-in for the "Applovin" network: start-up, extra parameters, full-screen loads
// and shows by ad unit id, and banner and MREC views that load and refresh by themselves. Like
// the real network it raises every event on the main thread, during the runtime's service poll
// (clicks while the input is handled). Calls come from the main thread.
class SimulatedApplovinNetwork {
public:
    using Id = const std::string&;
    struct FullscreenEvents {
        Event<Id, const SimulatedAdInfo&> onLoaded;
        Event<Id, const SimulatedAdError&> onLoadFailed;
        Event<Id, const SimulatedAdError&, const SimulatedAdInfo&> onDisplayFailed;
        Event<Id, const SimulatedAdInfo&> onHidden;
        Event<Id, const SimulatedAdInfo&> onRevenuePaid;
        Event<Id, const SimulatedReward&, const SimulatedAdInfo&> onReceivedReward;  // rewarded only
    };
    struct ViewEvents {
        Event<Id, const SimulatedAdInfo&> onLoaded;
        Event<Id, const SimulatedAdError&> onLoadFailed;
        Event<Id, const SimulatedAdInfo&> onClicked;
        Event<Id, const SimulatedAdInfo&> onRevenuePaid;
    };
    // The network's nine view positions.
    enum class ViewPosition { TopLeft, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight };

    struct LoadRecord {
        SimulatedAdFormat format;
        std::string adUnitId;
        // The unit's "disable_auto_retries" parameter was "true" when the load was asked for.
        bool autoRetriesDisabled = false;
        double time = 0;
    };

    static SimulatedApplovinNetwork& Instance();

    FullscreenEvents interstitial;
    FullscreenEvents rewarded;
    FullscreenEvents appOpen;
    ViewEvents banner;
    ViewEvents mrec;
    Event<> onSdkInitialized;

    void SetExtraParameter(const std::string& key, const std::string& value);
    // Empty when never set.
    std::string ExtraParameter(const std::string& key) const;
    void SetAdUnitExtraParameter(SimulatedAdFormat format, const std::string& adUnitId, const std::string& key,
                                 const std::string& value);
    std::string AdUnitExtraParameter(SimulatedAdFormat format, const std::string& adUnitId, const std::string& key) const;

    // The initialised event comes once, after the start delay (never when the settings say so).
    void InitializeSdk();
    bool IsInitialized() const { return initialized_; }

    // One loaded or load-failed event per load.
    void LoadAd(SimulatedAdFormat format, const std::string& adUnitId);
    bool IsAdReady(SimulatedAdFormat format, const std::string& adUnitId) const;
    void ShowAd(SimulatedAdFormat format, const std::string& adUnitId);

    void CreateBanner(const std::string& adUnitId, ViewPosition position);
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    void CreateMRec(const std::string& adUnitId, ViewPosition position);
    void ShowMRec(const std::string& adUnitId);
    void HideMRec(const std::string& adUnitId);
    void UpdateMRecPosition(const std::string& adUnitId, ViewPosition position);
    // x, y: the MREC's top-left corner in dp from the top-left of the safe area.
    void UpdateMRecPosition(const std::string& adUnitId, float x, float y);

    void Poll();

    // --- Inspection (tests, diagnostics) ---
    SimulatedNetworkSettings& settings() { return settings_; }
    const std::vector<LoadRecord>& loads() const { return loads_; }
    int initializeCalls() const { return initializeCalls_; }
    bool IsViewCreated(bool isMrec, const std::string& adUnitId) const;
    bool IsViewVisible(bool isMrec, const std::string& adUnitId) const;
    // Top-left corner of an MREC in dp from the top-left of the safe area.
    glm::vec2 MrecTopLeftDp(const std::string& adUnitId) const;
    Color BannerBackground(const std::string& adUnitId) const;
    SimulatedAdScreen::Token ScreenView(bool isMrec, const std::string& adUnitId) const;
    void ResetForTesting(const SimulatedNetworkSettings& settings);
    void ResetForTesting() { ResetForTesting(SimulatedNetworkSettings::Load("applovin")); }

private:
    struct Fullscreen {
        bool loading = false;
        bool loaded = false;
        bool showing = false;
    };
    struct View {
        bool isMrec = false;
        std::string adUnitId;
        bool visible = false;
        bool hasAd = false;
        bool impressionCounted = false;
        bool loading = false;
        glm::vec2 topLeftDp{0, 0};
        Color background = Color::clear();
        SimulatedAdScreen::Token screenView = 0;
    };
    using Key = std::pair<SimulatedAdFormat, std::string>;

    SimulatedApplovinNetwork();
    FullscreenEvents& EventsOf(SimulatedAdFormat format);
    SimulatedAdInfo InfoOf(const std::string& adUnitId, const char* format) const;
    void Answer(SimulatedAdFormat format, const std::string& adUnitId, int retriesLeft);
    void CreateView(bool isMrec, const std::string& adUnitId, ViewPosition position);
    void RequestView(View& view);
    void AnswerView(bool isMrec, const std::string& adUnitId);
    View* FindView(bool isMrec, const std::string& adUnitId);
    const View* FindView(bool isMrec, const std::string& adUnitId) const;
    void SetViewVisible(View& view, bool visible);
    void Reposition(View& view);
    static glm::vec2 PositionDp(ViewPosition position);

    SimulatedNetworkSettings settings_;
    SimulatedSchedule schedule_;
    RandomSource random_;
    std::map<std::string, std::string> extras_;
    std::map<std::pair<Key, std::string>, std::string> unitExtras_;
    std::map<Key, Fullscreen> fullscreen_;
    std::vector<View> views_;
    std::vector<LoadRecord> loads_;
    int initializeCalls_ = 0;
    bool initialized_ = false;
};

} // namespace Engine
