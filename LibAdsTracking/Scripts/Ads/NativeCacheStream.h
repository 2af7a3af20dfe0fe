#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "LibAdsTracking/Scripts/Ads/AdsStream.h"
#include "LibAdsTracking/Scripts/Core/ConfigAdsDetail.h"
#include "LibAdsTracking/Scripts/Utils/AdsTimer.h"

namespace LibAds {

// The loader behind the native entries of one network that share one set of ad unit ids: a
// cache of N preloaded natives in N slots, filled and refreshed in the background by N loaders
// on a repeating timer, serving full-screen shows (up to N ads at once) and view shows (one).
// Loading pauses while anything of the stream is on screen and when every slot holds a fresh
// ad. The network is reached only through the abstract operations, bound by each subclass to
// its native bridge.
class NativeCacheStream : public AdsStream {
public:
    static constexpr float DefaultRefreshInterval = 30.0f;
    using Close = std::function<void()>;

    NativeCacheStream(int index, AdsNetwork network, std::vector<std::string> adUnitIds,
                      std::vector<std::shared_ptr<ConfigAdsDetail>> usages);
    ~NativeCacheStream() override;

    void StartLoad() override;
    bool IsReady(const ConfigAdsDetail* usage) override;
    void Hide() override;

    int SlotCount() const { return static_cast<int>(cacheKeys_.size()); }
    float refreshInterval() const { return refreshInterval_; }
    const std::vector<std::string>& allKeys() const { return allKeys_; }
    // The key each slot holds ("" for an empty one) and whether the stream waits for a show.
    std::vector<std::string> SlotKeys() const;
    bool paused() const { return paused_; }
    bool started() const { return started_; }
    // The slots that a show of `count` ads would take: fresh ads first, then shown ones.
    std::vector<int> PickSlots(int count);

    static int32_t ViewCloseCountdown(const ConfigAdsDetail& usage);
    // Draws AdmobNative::CollapCtaColor from the engine's colour list.
    static void RandomizeCollapCtaColor();

protected:
    virtual bool BackendSupported() = 0;
    virtual void SubscribeLoaded() = 0;
    virtual void Unsubscribe() = 0;
    virtual void LoadKey(const std::string& key, const std::string& adUnitId) = 0;
    virtual bool IsKeyLoaded(const std::string& key) = 0;
    virtual std::string ContentKey(const std::string& key) = 0;
    virtual void Discard(const std::string& key) = 0;
    virtual void SetOnScreen(const std::string& key, bool onScreen) = 0;
    virtual bool IsOnScreen(const std::string& key) = 0;
    virtual void SetLoadPaused(const std::string& key, bool paused) = 0;
    virtual bool IsShowingFullScreen() = 0;
    virtual void HideViewKey(const std::string& key, bool collap) = 0;
    virtual void OnViewDismissed(const std::string&, bool) {}

    // For the subclasses' shows. `present` calls the bridge with the keys and hands it the close
    // action as the show's close callback. A close that runs inside `present` (the bridge could
    // not start the show) undoes the show and gives false, the request untouched.
    using PresentFullscreen = std::function<void(const std::vector<std::string>& keys, Close close)>;
    using PresentView = std::function<void(const std::string& key, Close dismissal)>;
    bool ShowFullscreenSlots(int need, const ConfigAdsDetail& usage, const std::shared_ptr<AdsShowRequest>& request,
                             const PresentFullscreen& present);
    bool ShowViewSlot(const ConfigAdsDetail& usage, const std::shared_ptr<AdsShowRequest>& request,
                      const PresentView& present);

    // The entry's game layout: its nativeLayoutName trimmed of white space, none when empty.
    static std::optional<std::string> GameLayoutName(const ConfigAdsDetail& usage);

    // The bridges' events.
    void HandleLoaded(const std::string& key);
    void HandleLost(const std::string& key);

private:
    void Resume(int loadNow);
    void Pause();
    void Tick();
    void LoadLoader(int loader);
    std::optional<std::string> FreeKey();
    void DropLostSlots();
    std::optional<int> FindSameContent(const std::string& content) const;
    void BeginShow();
    void EndShow();
    void ReleaseKey(const std::string& key);
    void StartTimer();

    std::vector<std::string> allKeys_;
    std::vector<std::optional<std::string>> cacheKeys_;
    std::vector<std::string> cacheContent_;
    std::vector<std::optional<std::string>> loaderKeys_;
    std::vector<bool> replaced_;
    std::vector<bool> shownSinceLoad_;
    std::set<std::string> pendingDiscard_;
    int replaceIndex_ = 0;
    float refreshInterval_ = DefaultRefreshInterval;
    bool started_ = false;
    bool paused_ = false;
    int showingCount_ = 0;
    std::shared_ptr<AdsTimer> refreshTimer_;
    std::optional<std::string> displayingKey_;
    bool displayingCollap_ = false;
    int32_t viewShowToken_ = 0;
    // Set while the bridge is asked to show, so that a close inside that call is recognised.
    bool presenting_ = false;
    bool closedWhilePresenting_ = false;
};

} // namespace LibAds
