#pragma once
#include <atomic>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/Services/JavaBridge.h"
#include "Engine/Services/SimulatedNativeScreen.h"
#include "Engine/Services/SimulatedNativeSettings.h"
#include "Engine/Services/SimulatedSchedule.h"

namespace Engine {

// A desktop stand-in for the phone's native-ad modules: the one of the "Admob" network (the
// manager, the callback bridge and the optional classes of the extension module, each left out
// when the settings say so) and the one of the "Applovin" network (one class of static calls),
// their Java classes defined on the JavaBridge; ads loaded by key with content keys,
// answering as the ad unit's settings say; the split pool; shows drawn by SimulatedNativeScreen.
// Every event goes as one JSON text through SceneMessages to the object and method that the
// module was configured with. Posted Java calls only queue work; the work runs on the main
// thread at the next poll, so the drawing stays on the main thread and runs stay deterministic.
// Every show the module starts ends with exactly one "OnAdDismissed" or "OnAdDisplayFailed".
class SimulatedNativeAds {
public:
    // The engine's Android player class, whose static field "currentActivity" is the activity.
    static constexpr const char* PlayerClass = "com.zelm.player.ZelmPlayer";
    static constexpr const char* ManagerClass = "com.vorn.ads.admob.AdmobManager";
    static constexpr const char* CallbackBridgeClass = "com.vorn.ads.admob.ZelmCallbackBridge";
    static constexpr const char* FakeInterActivityClass = "com.vorn.ads.ext.NativeFakeInterActivity";
    static constexpr const char* SplitCacheClass = "com.vorn.ads.ext.SplitNativeCache";
    static constexpr const char* SplitScreenActivityClass = "com.vorn.ads.ext.NativeSplitScreenActivity";
    static constexpr const char* MaxClass = "com.vorn.ads.ext.MaxNativeAds";
    enum class Kind { Admob, Max };

    static SimulatedNativeAds& Admob();
    static SimulatedNativeAds& Max();

    // Defines the module's classes on the JavaBridge (those the settings leave out stay
    // undefined) and the player class when none is defined yet.
    void Install();
    SimulatedNativeSettings& settings() { return settings_; }
    // A fresh module on these settings; the screen emptied (tests).
    void ResetForTesting(const SimulatedNativeSettings& settings);

    // Scripted: the split pool is destroyed. Its open full-screen shows close (each with its
    // dismissal), then the pool reports itself lost (a dismissal with an empty key).
    void LosePool();

    // What the module holds and did (tests).
    bool HoldsAd(const std::string& key) const;
    bool PoolHolds(const std::string& key) const;
    std::string ContentKeyOf(const std::string& key) const;
    const std::vector<std::string>& loads() const { return loads_; }
    const std::vector<std::string>& decorations() const { return decorations_; }
    bool initialized() const { return initialized_; }
    // The native on screen for a key (0 when none).
    SimulatedNativeScreen::Token ShownToken(const std::string& key) const;
    // The keys of the module's natives on screen, oldest first.
    std::vector<std::string> ShownKeys() const;

    // Once per frame on the main thread (hooked into the runtime's service poll).
    void Poll();

private:
    explicit SimulatedNativeAds(Kind kind);

    struct Ad {
        std::string unitId;
        std::string contentKey;
        double expiresAt = std::numeric_limits<double>::infinity();
    };
    struct Show {
        SimulatedNativeScreen::Token token = 0;
        std::string key;
        std::string placement;
        std::string unitId;
        std::string objectName, method;
        std::vector<std::string> poolKeys;  // ads of the split pool that the show uses
        bool fullscreen = false;
        bool collapsible = false;
    };
    struct ShowClose {
        int countdown = 0;
        bool showRealClose = true;
        bool forceShowClose = false;
        int forceDelay = 0;
        bool hideDuringDelay = false;
    };

    void DefineAdmobClasses();
    void DefineMaxClasses();
    std::shared_ptr<JavaObject> NewClass(const char* name);
    // Queues work for the next poll on the main thread (any thread).
    void Post(std::function<void()> work);
    void ThrowIfShowsFail() const;
    // One event of the module: `data` holds the fields besides the key, the unit and the placement.
    void Emit(const std::string& objectName, const std::string& method, const std::string& event,
              const std::string& key, const std::string& unitId, const std::string& placement,
              const std::string& field = "", const std::string& value = "");
    void Emit(const std::string& event, const std::string& key, const std::string& unitId,
              const std::string& field = "", const std::string& value = "");
    void EmitRevenue(const Show& show);

    void Load(const std::string& key, const std::string& unitId);
    Ad* FindAd(std::map<std::string, Ad>& from, const std::string& key);
    bool Expired(const Ad& ad) const;
    std::string NextContentKey(const std::string& unitId);
    SimulatedNativeScreen::Ad ScreenAd(const std::string& key, const Ad& ad) const;
    SimulatedNativeLayout ModuleLayout() const;
    bool CheckShowable(const std::string& key, const std::string& unitId, const std::string& objectName,
                       const std::string& method);
    void ShowFakeInter(const std::string& key, const std::string& placement, ShowClose close,
                       const std::string& objectName, const std::string& method, bool fromCache);
    void ShowSplit(const std::string& key, const std::string& placement, ShowClose close, bool twoStep,
                   int stepCountdown, int autoNextDelay, const std::string& objectName, const std::string& method);
    void ShowLayout(const std::string& key, const std::string& layoutJson, const std::string& placement, bool fullscreen);
    void StartShow(Show show, const std::function<SimulatedNativeScreen::Token(std::function<void()>, std::function<void()>)>& draw);
    void Dismissed(SimulatedNativeScreen::Token token);
    void Clicked(SimulatedNativeScreen::Token token);
    void Decorate(const std::string& what, const std::function<void(SimulatedNativeScreen::Token)>& apply);
    void ClearShows();

    Kind kind_;
    SimulatedNativeSettings settings_;
    SimulatedSchedule schedule_;
    RandomSource random_;
    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;

    // Main-thread state.
    std::string objectName_, method_;
    bool initialized_ = false;
    std::map<std::string, Ad> ads_;
    std::map<std::string, Ad> pool_;
    std::vector<std::string> poolOrder_;
    int poolCapacity_ = 4;
    std::map<std::string, std::string> lastContentByUnit_;
    int contentCounter_ = 0;
    std::vector<Show> shows_;
    std::vector<std::string> loads_;
    std::vector<std::string> decorations_;
    SimulatedNativeScreen::Token decoratedView_ = 0;
    bool darkTheme_ = false;
    bool splitLayoutB_ = false;
    std::atomic<bool> showsThrow_{false};
};

} // namespace Engine
