/*
 * Plays the part of two Android native-ad modules, AdMob and MAX, inside the process. The Java
 * methods defined here read their arguments at the call and mostly post the work to a queue; Poll
 * drains that queue and then runs the timers that are due. A load puts an ad into ads_ under its
 * key, an offer moves it to the shared pool, and a show draws it from either and records it in
 * shows_ until it is closed. Outcomes go back to the game as JSON scene messages addressed to an
 * object and method name.
 */
#include "Engine/Services/SimulatedNativeAds.h"

#include <algorithm>
#include <exception>

#include <nlohmann/json.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Services/SceneMessages.h"

namespace Engine {
namespace {

using Token = SimulatedNativeScreen::Token;

// Uses the bridge's density when it is positive. A Java exception or a value of zero or less falls
// through to the screen's dpi over 160, with 0.75 as the floor: 480 dpi gives 3.
float Density() {
    try {
        const float d = JavaBridge::DisplayDensity();
        if (d > 0) return d;
    } catch (const JavaException&) {
    }
    return std::max(0.75f, static_cast<float>(Screen::dpi()) / 160.0f);
}

} // namespace

// The initializer of the static runs once, so the poll hook is added once however often this is
// called. The module is never deleted, which keeps the pointer captured by the hook valid.
SimulatedNativeAds& SimulatedNativeAds::Admob() {
    static SimulatedNativeAds* module = [] {
        auto* m = new SimulatedNativeAds(Kind::Admob);
        Runtime::Get().onServicePoll.Add([m] { m->Poll(); });
        return m;
    }();
    return *module;
}

// A second module with its own queue, ads and shows; it shares only the screen and the bridge with
// the other one.
SimulatedNativeAds& SimulatedNativeAds::Max() {
    static SimulatedNativeAds* module = [] {
        auto* m = new SimulatedNativeAds(Kind::Max);
        Runtime::Get().onServicePoll.Add([m] { m->Poll(); });
        return m;
    }();
    return *module;
}

SimulatedNativeAds::SimulatedNativeAds(Kind kind) : kind_(kind) {
    settings_ = SimulatedNativeSettings::Load(kind == Kind::Admob ? "admobNative" : "maxNative");
    // Fill and duplicate rolls draw from this generator, so the same seed and the same order of
    // calls give the same results.
    random_.Seed(settings_.network.seed);
}

void SimulatedNativeAds::ResetForTesting(const SimulatedNativeSettings& settings) {
    // Copied first, since the seed and showsThrow_ below are read from the new settings.
    settings_ = settings;
    random_.Seed(settings_.network.seed);
    // Pending loads and expiries are dropped here; left in place, they would fire into the cleared
    // state.
    schedule_.Clear();
    {
        // The lock guards queue_ alone; the rest of the state is reset without it.
        std::lock_guard lock(queueMutex_);
        queue_.clear();
    }
    objectName_.clear();
    method_.clear();
    initialized_ = false;
    ads_.clear();
    pool_.clear();
    poolOrder_.clear();
    poolCapacity_ = 4;
    lastContentByUnit_.clear();
    contentCounter_ = 0;
    shows_.clear();
    loads_.clear();
    decorations_.clear();
    decoratedView_ = 0;
    darkTheme_ = false;
    splitLayoutB_ = false;
    showsThrow_ = settings_.showCallsThrow;
    // The screen is shared by both modules; each reset takes its own natives off it.
    SimulatedNativeScreen::ResetForTesting();
}

void SimulatedNativeAds::Post(std::function<void()> work) {
    // Held for the push only. The work itself runs in a later Poll, so it must own copies of
    // whatever it needs.
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(work));
}

void SimulatedNativeAds::ThrowIfShowsFail() const {
    // Called before Post in the show methods, so the caller gets the exception itself and no show
    // is queued.
    if (showsThrow_) throw JavaException("java.lang.IllegalStateException: the activity has no window");
}

std::shared_ptr<JavaObject> SimulatedNativeAds::NewClass(const char* name) {
    auto cls = std::make_shared<JavaObject>(name);
    // A class the settings call missing is still returned, so callers can define methods on it
    // without a check; it is just not registered with the bridge.
    if (!settings_.IsMissing(name)) JavaBridge::DefineClass(cls);
    return cls;
}

void SimulatedNativeAds::Install() {
    showsThrow_ = settings_.showCallsThrow;
    if (settings_.density) JavaBridge::SetDisplayDensity(*settings_.density);
    try {
        // The lookup is a probe: only when it throws is a player class defined, so one that is
        // already there keeps its fields.
        JavaBridge::FindClass(PlayerClass);
    } catch (const JavaException&) {
        auto player = std::make_shared<JavaObject>(PlayerClass);
        player->SetField("currentActivity", std::make_shared<JavaObject>("android.app.Activity"));
        JavaBridge::DefineClass(player);
    }
    if (kind_ == Kind::Admob) {
        DefineAdmobClasses();
    } else {
        DefineMaxClasses();
    }
}

void SimulatedNativeAds::DefineAdmobClasses() {
    NewClass(CallbackBridgeClass)->Define("configure", [this](const JavaArgs& a) -> JavaValue {
        // Stored at the call rather than posted, so events from work queued earlier already go to
        // this listener.
        objectName_ = JavaArg<std::string>(a, 0);
        method_ = JavaArg<std::string>(a, 1);
        return {};
    });

    auto manager = std::make_shared<JavaObject>(ManagerClass);
    manager->Define("initialize", [this](const JavaArgs&) -> JavaValue {
        Post([this] {
            // Repeated calls do nothing until destroy lowers the flag.
            if (initialized_) return;
            // Goes up before the delay and before the event, so loads are accepted from here on,
            // even when the settings say that the completion event never comes.
            initialized_ = true;
            if (settings_.network.initNeverCompletes) return;
            schedule_.After(settings_.network.initDelaySeconds, [this] { Emit("OnAdProviderInited", "", ""); });
        });
        return {};
    });
    manager->Define("loadNativeAd", [this](const JavaArgs& a) -> JavaValue {
        const auto key = JavaArg<std::string>(a, 0);
        const auto unitId = JavaArg<std::string>(a, 1);
        // These values have no effect on the load. The size check lets a caller leave the fifth
        // argument out.
        JavaArg<bool>(a, 2);
        JavaArg<int32_t>(a, 3);
        if (a.size() > 4) JavaArg<int32_t>(a, 4);
        Post([this, key, unitId] { Load(key, unitId); });
        return {};
    });
    for (const bool fullscreen : {true, false}) {
        // Both names share one body; the captured flag decides which way ShowLayout goes.
        manager->Define(fullscreen ? "showNativeAdFullScreen" : "showNativeAdInline",
                        [this, fullscreen](const JavaArgs& a) -> JavaValue {
                            const auto key = JavaArg<std::string>(a, 0);
                            const auto json = JavaArg<std::string>(a, 1);
                            const auto placement = JavaArg<std::string>(a, 2);
                            ThrowIfShowsFail();
                            Post([this, key, json, placement, fullscreen] { ShowLayout(key, json, placement, fullscreen); });
                            return {};
                        });
    }
    manager->Define("hideNativeAd", [this](const JavaArgs& a) -> JavaValue {
        const auto key = JavaArg<std::string>(a, 0);
        Post([this, key] {
            for (auto it = shows_.begin(); it != shows_.end(); ++it) {
                // Only an inline view is hidden; a full-screen show under the same key stays.
                // Returning right after the erase matters, because the iterator is no longer
                // valid.
                if (it->key == key && !it->fullscreen) {
                    SimulatedNativeScreen::Remove(it->token);
                    shows_.erase(it);
                    return;
                }
            }
        });
        return {};
    });
    manager->Define("destroy", [this](const JavaArgs&) -> JavaValue {
        // Done at the call, not posted. The pool is left as it is, and with initialized_ down a
        // load fails until initialize has run again.
        ClearShows();
        ads_.clear();
        initialized_ = false;
        return {};
    });
    auto managerClass = NewClass(ManagerClass);
    managerClass->Define("setLogLevel", [](const JavaArgs& a) -> JavaValue {
        JavaArg<int32_t>(a, 0);
        return {};
    });
    // The lambda holds the shared pointer, so the one manager object lives as long as the class
    // that hands it out.
    managerClass->Define("getInstance", [manager](const JavaArgs&) -> JavaValue { return manager; });

    auto fakeInter = NewClass(FakeInterActivityClass);
    fakeInter->Define("setDarkTheme", [this](const JavaArgs& a) -> JavaValue {
        const bool dark = JavaArg<bool>(a, 0);
        Post([this, dark] { darkTheme_ = dark; });
        return {};
    });
    fakeInter->Define("show", [this](const JavaArgs& a) -> JavaValue {
        const auto key = JavaArg<std::string>(a, 0);
        const auto placement = JavaArg<std::string>(a, 1);
        const ShowClose close{JavaArg<int32_t>(a, 2), JavaArg<bool>(a, 3), JavaArg<bool>(a, 4), JavaArg<int32_t>(a, 5), JavaArg<bool>(a, 6)};
        const auto objectName = JavaArg<std::string>(a, 7);
        const auto method = JavaArg<std::string>(a, 8);
        const bool fromCache = JavaArg<bool>(a, 9);
        JavaArg<bool>(a, 10);
        ThrowIfShowsFail();
        // Captures by copy, since the argument list is only a reference and the work runs after
        // this call has returned.
        Post([=, this] { ShowFakeInter(key, placement, close, objectName, method, fromCache); });
        return {};
    });

    auto split = NewClass(SplitCacheClass);
    split->Define("setCapacity", [this](const JavaArgs& a) -> JavaValue {
        // Held to 1 through 4: 0 becomes 1 and 9 becomes 4. Lowering it drops nothing by itself;
        // the pool shrinks at the next successful offer.
        const int capacity = std::clamp(JavaArg<int32_t>(a, 0), 1, 4);
        Post([this, capacity] { poolCapacity_ = capacity; });
        return {};
    });
    split->Define("clear", [this](const JavaArgs&) -> JavaValue {
        Post([this] {
            pool_.clear();
            poolOrder_.clear();
        });
        return {};
    });
    split->Define("offer", [this](const JavaArgs& a) -> JavaValue {
        const auto key = JavaArg<std::string>(a, 0);
        Post([this, key] {
            auto it = ads_.find(key);
            if (it == ads_.end()) return;
            // The pool takes the ad over; the oldest leaves when the pool is full.
            pool_[key] = it->second;
            // Erased only after the copy into the pool, as the iterator points at the ad being
            // copied. From here on the key is found in the pool, not in ads_.
            ads_.erase(it);
            // Takes out an earlier entry of the same key first, so a key is listed once and counts
            // as newest: a, b, c with a offered again becomes b, c, a.
            poolOrder_.erase(std::remove(poolOrder_.begin(), poolOrder_.end(), key), poolOrder_.end());
            poolOrder_.push_back(key);
            // A loop rather than a single test, because the capacity may have dropped since the
            // last offer. With a, b, c, d held and the capacity now 2, offering e removes a, b and
            // c.
            while (static_cast<int>(poolOrder_.size()) > poolCapacity_) {
                pool_.erase(poolOrder_.front());
                poolOrder_.erase(poolOrder_.begin());
            }
        });
        return {};
    });
    // Answers at the call, so an offer or discard still waiting for Poll does not show in the
    // result yet.
    split->Define("hasAd", [this](const JavaArgs& a) -> JavaValue { return PoolHolds(JavaArg<std::string>(a, 0)); });
    split->Define("size", [this](const JavaArgs&) -> JavaValue {
        // Counts entries as stored, including expired ones that no lookup has removed yet, so it
        // can be higher than the number of keys hasAd accepts. A broken pool reports -1.
        return settings_.poolBroken ? -1 : static_cast<int32_t>(pool_.size());
    });
    split->Define("contentKey", [this](const JavaArgs& a) -> JavaValue {
        const std::string content = ContentKeyOf(JavaArg<std::string>(a, 0));
        // An unknown or expired key gives an empty JavaValue, not an empty string.
        if (content.empty()) return {};
        return content;
    });
    split->Define("discard", [this](const JavaArgs& a) -> JavaValue {
        const auto key = JavaArg<std::string>(a, 0);
        Post([this, key] {
            // The key may be in either place, depending on whether it was offered, so both are
            // cleared along with its place in the order.
            ads_.erase(key);
            pool_.erase(key);
            poolOrder_.erase(std::remove(poolOrder_.begin(), poolOrder_.end(), key), poolOrder_.end());
        });
        return {};
    });

    auto splitActivity = NewClass(SplitScreenActivityClass);
    splitActivity->Define("setSplitLayoutB", [this](const JavaArgs& a) -> JavaValue {
        const bool b = JavaArg<bool>(a, 0);
        Post([this, b] { splitLayoutB_ = b; });
        return {};
    });
    splitActivity->Define("show", [this](const JavaArgs& a) -> JavaValue {
        const auto key = JavaArg<std::string>(a, 0);
        const auto placement = JavaArg<std::string>(a, 1);
        const ShowClose close{JavaArg<int32_t>(a, 2), JavaArg<bool>(a, 3), JavaArg<bool>(a, 4), JavaArg<int32_t>(a, 5), JavaArg<bool>(a, 6)};
        const bool twoStep = JavaArg<bool>(a, 7);
        const int stepCountdown = JavaArg<int32_t>(a, 8);
        const int autoNext = JavaArg<int32_t>(a, 9);
        const auto objectName = JavaArg<std::string>(a, 10);
        const auto method = JavaArg<std::string>(a, 11);
        JavaArg<bool>(a, 12);
        ThrowIfShowsFail();
        Post([=, this] { ShowSplit(key, placement, close, twoStep, stepCountdown, autoNext, objectName, method); });
        return {};
    });

    // Decorations of the newest collapsible view ("↓" names it).
    auto decoration = [this](const char* cls, const char* method, size_t argCount,
                             std::function<void(const JavaArgs&, Token)> apply) {
        auto c = NewClass(cls);
        // Keeps what follows the last dot and adds the method, as in "CollapSlideIn.apply"; this
        // is the name written to decorations_.
        const std::string name = std::string(cls).substr(std::string(cls).rfind('.') + 1) + "." + method;
        c->Define(method, [this, name, argCount, apply](const JavaArgs& a) -> JavaValue {
            // A wrong argument count throws to the caller at once, before anything is queued or
            // recorded.
            if (a.size() != argCount) throw JavaException("java.lang.IllegalArgumentException: " + name);
            // The arguments are captured by copy for the later run. The inner lambda can take
            // references, because Decorate calls it before returning. A null apply leaves only the
            // record.
            Post([this, name, a, apply] { Decorate(name, [&](Token view) { if (apply) apply(a, view); }); });
            return {};
        });
        return c;
    };
    // With no apply function, the call is recorded but changes nothing on the screen.
    decoration("com.vorn.ads.ext.CollapSlideIn", "apply", 2, nullptr);
    // Of the six arguments, only those at index 1 to 3 are used: two ARGB colours and a number.
    auto overlay = decoration("com.vorn.ads.ext.CollapOverlay", "show", 6, [](const JavaArgs& a, Token view) {
        SimulatedNativeScreen::SetOverlay(view, SimulatedNativeLayout::FromArgb(JavaArg<int32_t>(a, 1)), SimulatedNativeLayout::FromArgb(JavaArg<int32_t>(a, 2)), JavaArg<float>(a, 3));
    });
    overlay->Define("hide", [this](const JavaArgs&) -> JavaValue {
        Post([this] {
            decorations_.push_back("CollapOverlay.hide");
            // Goes over every show rather than the decorated view alone, so an overlay on an older
            // view goes too.
            for (const Show& s : shows_) SimulatedNativeScreen::RemoveOverlay(s.token);
        });
        return {};
    });
    decoration("com.vorn.ads.ext.CollapAdChoicesShift", "apply", 3, nullptr);
    decoration("com.vorn.ads.ext.CollapBodyGravity", "apply", 2, nullptr);
    decoration("com.vorn.ads.ext.CollapStarRating", "apply", 2, nullptr);
    decoration("com.vorn.ads.ext.CollapAssetBackground", "apply", 2, nullptr);
    decoration("com.vorn.ads.ext.CollapHideIcon", "apply", 1, [](const JavaArgs& a, Token view) {
        SimulatedNativeScreen::SetCloseIcon(view, JavaArg<std::string>(a, 0));
    });
    decoration("com.vorn.ads.ext.CollapVideoFix", "apply", 1, nullptr);
    decoration("com.vorn.ads.ext.NativeMediaFit", "applyOnScreen", 0, nullptr);
}

// --- Events ---

void SimulatedNativeAds::Emit(const std::string& objectName, const std::string& method, const std::string& event,
                              const std::string& key, const std::string& unitId, const std::string& placement,
                              const std::string& field, const std::string& value) {
    if (objectName.empty() || method.empty()) return;  // never configured: nobody listens
    nlohmann::json data = {{"AdUnitId", unitId}, {"AdUnitName", key}, {"Placement", placement}};
    if (kind_ == Kind::Admob) {
        data["AdProvider"] = "Admob";
        data["AdType"] = "Native";
        data["AdFormat"] = "Native";
    } else {
        data["AdFormat"] = "NATIVE";
        data["NetworkName"] = settings_.network.Unit(unitId).networkName;
    }
    // Room for one extra entry, such as "AdLoadError" with its text; an empty name adds none.
    if (!field.empty()) data[field] = value;
    SceneMessages::Send(objectName, method, nlohmann::json{{"event", event}, {"data", data}}.dump());
}

// Uses the listener given to configure and leaves the placement blank. Shows started with their
// own object and method names need the longer overload, or their events would reach the wrong
// listener.
void SimulatedNativeAds::Emit(const std::string& event, const std::string& key, const std::string& unitId,
                              const std::string& field, const std::string& value) {
    Emit(objectName_, method_, event, key, unitId, "", field, value);
}

void SimulatedNativeAds::EmitRevenue(const Show& show) {
    const SimulatedAdUnit& unit = settings_.network.Unit(show.unitId);
    // The two modules report revenue in different shapes: this one passes unit.revenue on
    // unchanged and names no currency.
    if (kind_ == Kind::Max) {
        const nlohmann::json data = {{"AdUnitName", show.key},         {"AdUnitId", show.unitId},
                                     {"Placement", show.placement},    {"Revenue", unit.revenue},
                                     {"NetworkName", unit.networkName}, {"AdFormat", "NATIVE"}};
        SceneMessages::Send(show.objectName, show.method, nlohmann::json{{"event", "OnAdRevenue"}, {"data", data}}.dump());
        return;
    }
    // The paid value is kept in millionths and sent in whole currency units: 2500 becomes 0.0025.
    nlohmann::json data = {{"AdProvider", "Admob"},
                           {"AdType", "Native"},
                           {"AdFormat", "Native"},
                           {"AdUnitId", show.unitId},
                           {"AdUnitName", show.key},
                           {"Placement", show.placement},
                           {"AdNetworkName", unit.networkName},
                           {"AdRevenue", static_cast<double>(unit.paidValueMicros) / 1e6},
                           {"AdRevenueCurrency", unit.currencyCode}};
    SceneMessages::Send(show.objectName, show.method, nlohmann::json{{"event", "OnAdRevenue"}, {"data", data}}.dump());
}

// --- Loads ---

bool SimulatedNativeAds::Expired(const Ad& ad) const { return Time::realtimeSinceStartup() >= ad.expiresAt; }

// Removes an expired ad as it finds it, so callers see either a live ad or null. The pointer goes
// into the map and holds only until that entry is erased. poolOrder_ is not touched, which lets
// ShowSplit call this while walking it.
SimulatedNativeAds::Ad* SimulatedNativeAds::FindAd(std::map<std::string, Ad>& from, const std::string& key) {
    auto it = from.find(key);
    if (it == from.end()) return nullptr;
    if (Expired(it->second)) {
        from.erase(it);
        return nullptr;
    }
    return &it->second;
}

std::string SimulatedNativeAds::NextContentKey(const std::string& unitId) {
    auto last = lastContentByUnit_.find(unitId);
    // The dice are rolled only when the unit has earlier content and the share is above zero;
    // otherwise the random sequence does not advance.
    if (last != lastContentByUnit_.end() && settings_.duplicateShare > 0 && random_.Chance(settings_.duplicateShare)) {
        return last->second;
    }
    // The counter runs across units: the first content of unit u is "u#1", and new content for v
    // after it is "v#2". A repeated key leaves the counter alone.
    std::string content = unitId + "#" + std::to_string(++contentCounter_);
    lastContentByUnit_[unitId] = content;
    return content;
}

void SimulatedNativeAds::Load(const std::string& key, const std::string& unitId) {
    // Logged before any check, so loads that fail are listed too.
    loads_.push_back(key + ":" + unitId);
    if (!initialized_) {
        Emit("OnAdLoadFailed", key, unitId, "AdLoadError", "the module is not initialized");
        return;
    }
    // Key and unit are captured by copy, since the references may be gone when the timer fires.
    schedule_.After(settings_.network.Unit(unitId).loadLatencySeconds, [this, key, unitId] {
        // Looked up again when the answer is due, so the settings in force at that moment decide
        // the outcome.
        const SimulatedAdUnit& unit = settings_.network.Unit(unitId);
        if (unit.nullAd) return;  // the network never answers
        // Rolled on arrival, not on request, so with differing latencies the random numbers are
        // used in the order the loads finish.
        if (!unit.RollFill(random_)) {
            Emit("OnAdLoadFailed", key, unitId, "AdLoadError", unit.errorCode + ": " + unit.errorMessage);
            return;
        }
        Ad ad{unitId, NextContentKey(unitId)};
        if (unit.expirySeconds > 0) ad.expiresAt = Time::realtimeSinceStartup() + unit.expirySeconds;
        // Replaces an ad already held under this key.
        ads_[key] = ad;
        Emit("OnAdLoaded", key, unitId);
        // The Applovin module says when an ad it holds expires.
        if (kind_ == Kind::Max && unit.expirySeconds > 0) {
            const std::string content = ad.contentKey;
            schedule_.After(unit.expirySeconds, [this, key, unitId, content] {
                auto it = ads_.find(key);
                // The timer may outlive its ad. If the key was offered to the pool, or reloaded so
                // that "u#2" stands where "u#1" was, the old timer must not remove the newer ad or
                // report it as expired.
                if (it == ads_.end() || it->second.contentKey != content) return;
                ads_.erase(it);
                Emit("OnAdExpired", key, unitId);
            });
        }
    });
}

bool SimulatedNativeAds::HoldsAd(const std::string& key) const {
    auto it = ads_.find(key);
    // Const, so an expired ad is only reported as absent; FindAd is what removes it.
    return it != ads_.end() && !Expired(it->second);
}

bool SimulatedNativeAds::PoolHolds(const std::string& key) const {
    auto it = pool_.find(key);
    return it != pool_.end() && !Expired(it->second);
}

std::string SimulatedNativeAds::ContentKeyOf(const std::string& key) const {
    // Ads not yet offered come first, so a key present in both places answers with the content in
    // ads_.
    if (auto it = ads_.find(key); it != ads_.end() && !Expired(it->second)) return it->second.contentKey;
    if (auto it = pool_.find(key); it != pool_.end() && !Expired(it->second)) return it->second.contentKey;
    return "";
}

// --- Shows ---

SimulatedNativeScreen::Ad SimulatedNativeAds::ScreenAd(const std::string& key, const Ad& ad) const {
    SimulatedNativeScreen::Ad a;
    a.key = key;
    a.contentKey = ad.contentKey;
    return a;
}

SimulatedNativeLayout SimulatedNativeAds::ModuleLayout() const {
    // The activities' own look: the screen in dp, media on top, the call to action below.
    const float density = Density();
    // Pixels to dp: 1080 pixels at density 3 are 360 dp. The boxes below are all in that unit.
    const float w = static_cast<float>(Screen::width()) / density;
    const float h = static_cast<float>(Screen::height()) / density;
    SimulatedNativeLayout l;
    l.kind = "fullscreen";
    l.width = w;
    l.height = h;
    // Read when the show is drawn; a later theme change does not alter a layout already made.
    l.background = darkTheme_ ? Color(0.06f, 0.08f, 0.09f) : Color(0.95f, 0.96f, 0.97f);
    const Color text = darkTheme_ ? Color::white() : Color(0.1f, 0.1f, 0.1f);
    auto box = [](float x, float y, float bw, float bh, Color c, int size) {
        SimulatedNativeLayout::Box b;
        b.present = true;
        b.x = x, b.y = y, b.w = bw, b.h = bh, b.color = c, b.textSize = size;
        return b;
    };
    // For a width of 360 the media box is 328 wide, 16 in from each side, and about 202 high.
    l.media = box(16, h * 0.12f, w - 32, w * 0.56f, Color::gray(), 14);
    l.icon = box(16, h * 0.5f, w * 0.14f, w * 0.14f, Color(0.9f, 0.75f, 0.3f), 14);
    l.headline = box(w * 0.2f, h * 0.5f, w * 0.7f, 28, text, 18);
    l.body = box(16, h * 0.58f, w - 32, h * 0.1f, text, 14);
    l.cta = box(16, h * 0.78f, w - 32, 52, Color::white(), 18);
    l.close.present = true;
    l.close.size = 44, l.close.textSize = 16, l.close.gravity = 53, l.close.margin = 12;
    return l;
}

bool SimulatedNativeAds::CheckShowable(const std::string& key, const std::string& unitId,
                                       const std::string& objectName, const std::string& method) {
    const SimulatedAdUnit& unit = settings_.network.Unit(unitId);
    std::string error;
    // The unit's own failure is checked first, so its message wins when another full-screen native
    // is up as well.
    if (unit.showFails) error = unit.showErrorMessage;
    else if (SimulatedNativeScreen::IsFullscreenShowing()) error = "another full-screen native is on screen";
    if (error.empty()) return true;
    // The failure is reported here, so callers only have to return on false.
    Emit(objectName, method, "OnAdDisplayFailed", key, unitId, "", "AdError", error);
    return false;
}

void SimulatedNativeAds::StartShow(Show show, const std::function<Token(std::function<void()>, std::function<void()>)>& draw) {
    // The callbacks are made before the screen has handed out a token, so they share this cell,
    // which is filled in once draw returns.
    auto token = std::make_shared<Token>(0);
    show.token = draw([this, token] { Clicked(*token); }, [this, token] { Dismissed(*token); });
    // Zero means that nothing was drawn. Such a show is not recorded, and no displayed or revenue
    // event follows.
    if (show.token == 0) {
        Emit(show.objectName, show.method, "OnAdDisplayFailed", show.key, show.unitId, show.placement, "AdError",
             "the native could not be drawn");
        return;
    }
    *token = show.token;
    // Recorded before the events go out, so a listener that asks for the shown keys while handling
    // them finds this one.
    shows_.push_back(show);
    Emit(show.objectName, show.method, "OnAdDisplayed", show.key, show.unitId, show.placement);
    EmitRevenue(show);
}

void SimulatedNativeAds::ShowFakeInter(const std::string& key, const std::string& placement, ShowClose close,
                                       const std::string& objectName, const std::string& method, bool fromCache) {
    // A null result covers both a key that was not held and an ad that has just expired. The unit
    // is then unknown, so the failure event leaves it blank.
    Ad* ad = FindAd(fromCache ? pool_ : ads_, key);
    if (!ad) {
        Emit(objectName, method, "OnAdDisplayFailed", key, "", placement, "AdError", "no loaded native for " + key);
        return;
    }
    if (!CheckShowable(key, ad->unitId, objectName, method)) return;
    SimulatedNativeScreen::CloseRule rule;
    rule.countdownSeconds = std::max(0, close.countdown);
    // The fake stage needs both conditions: the real close button is not asked for and a forced
    // one is. In other cases only the countdown applies.
    if (!close.showRealClose && close.forceShowClose) {
        rule.fakeSeconds = std::max(0, close.forceDelay);
        rule.hiddenDuringFake = close.hideDuringDelay;
    }
    // The list of pool keys stays empty, so closing this show takes nothing out of the pool, even
    // when the ad came from there.
    Show show{0, key, placement, ad->unitId, objectName, method, {}, true, false};
    const auto screenAd = ScreenAd(key, *ad);
    const auto layout = ModuleLayout();
    // Capturing by reference holds because StartShow calls draw before it returns.
    StartShow(show, [&](std::function<void()> onClick, std::function<void()> onClosed) {
        return SimulatedNativeScreen::ShowFullscreen(layout, {screenAd}, rule, false, std::move(onClick), std::move(onClosed));
    });
}

void SimulatedNativeAds::ShowSplit(const std::string& key, const std::string& placement, ShowClose close, bool twoStep,
                                   int stepCountdown, int autoNextDelay, const std::string& objectName,
                                   const std::string& method) {
    std::vector<SimulatedNativeScreen::Ad> tiles;
    std::vector<std::string> used;
    std::string unitId;
    for (const std::string& k : poolOrder_) {
        Ad* ad = FindAd(pool_, k);
        // Skips instead of breaking, so keys beyond the fourth tile still pass through FindAd and
        // expired ads among them leave pool_.
        if (!ad || tiles.size() == 4) continue;
        // The oldest live ad gives its unit to the whole show, for the failure check, the events
        // and the revenue.
        if (unitId.empty()) unitId = ad->unitId;
        tiles.push_back(ScreenAd(k, *ad));
        used.push_back(k);
    }
    if (settings_.poolBroken || tiles.empty()) {
        Emit(objectName, method, "OnAdDisplayFailed", key, unitId, placement, "AdError",
             settings_.poolBroken ? "the pool cannot give its ads out" : "the pool holds no native");
        return;
    }
    if (!CheckShowable(key, unitId, objectName, method)) return;
    // For a countdown of 5, a step countdown of 3 and an automatic advance after 2, the rule gets
    // 10 seconds with two steps and 5 without. Negative inputs count as 0.
    SimulatedNativeScreen::CloseRule rule;
    // Two steps: the first ad alone, then all of them; the close timeline starts with the second.
    rule.countdownSeconds = std::max(0, close.countdown) + (twoStep ? std::max(0, stepCountdown) + std::max(0, autoNextDelay) : 0);
    if (!close.showRealClose && close.forceShowClose) {
        rule.fakeSeconds = std::max(0, close.forceDelay);
        rule.hiddenDuringFake = close.hideDuringDelay;
    }
    // The tiles' keys travel with the show, so Dismissed can take exactly these out of the pool.
    Show show{0, key, placement, unitId, objectName, method, used, true, false};
    const auto layout = ModuleLayout();
    const bool arrangementB = splitLayoutB_;
    StartShow(show, [&](std::function<void()> onClick, std::function<void()> onClosed) {
        return SimulatedNativeScreen::ShowFullscreen(layout, tiles, rule, arrangementB, std::move(onClick), std::move(onClosed));
    });
}

void SimulatedNativeAds::ShowLayout(const std::string& key, const std::string& layoutJson, const std::string& placement,
                                    bool fullscreen) {
    Ad* ad = FindAd(ads_, key);
    // Copied here, so the failure events below can use it even when there is no ad.
    const std::string unitId = ad ? ad->unitId : "";
    std::string error;
    const auto layout = SimulatedNativeLayout::Parse(layoutJson, error);
    if (!ad || !layout) {
        // A missing ad is reported in preference to a bad layout when both are true.
        Emit(objectName_, method_, "OnAdDisplayFailed", key, unitId, placement, "AdError",
             !ad ? "no loaded native for " + key : "bad layout: " + error);
        return;
    }
    if (fullscreen && !CheckShowable(key, unitId, objectName_, method_)) return;
    // An inline view checks only the unit's own failure; a full-screen native already up does not
    // stop it.
    if (!fullscreen && settings_.network.Unit(unitId).showFails) {
        Emit(objectName_, method_, "OnAdDisplayFailed", key, unitId, placement, "AdError",
             settings_.network.Unit(unitId).showErrorMessage);
        return;
    }
    // A key shows one view at a time: a new view of it replaces the old one.
    for (auto it = shows_.begin(); it != shows_.end(); ++it) {
        // Replacement is for inline views only, and one match is enough: the loop has to stop once
        // the erase has invalidated the iterator.
        if (it->key == key && !it->fullscreen && !fullscreen) {
            SimulatedNativeScreen::Remove(it->token);
            shows_.erase(it);
            break;
        }
    }
    auto screenAd = ScreenAd(key, *ad);
    // The layout's call-to-action colour.
    if (layout->cta.present) screenAd.ctaColor = layout->cta.color;
    // Full screen when either the call or the layout's kind says so; the draw below follows this
    // combined flag.
    Show show{0, key, placement, unitId, objectName_, method_, {}, fullscreen || layout->IsFullscreen(), layout->kind == "collapsible"};
    StartShow(show, [&](std::function<void()> onClick, std::function<void()> onClosed) {
        if (show.fullscreen) {
            SimulatedNativeScreen::CloseRule rule;
            rule.countdownSeconds = layout->close.countdown;
            return SimulatedNativeScreen::ShowFullscreen(*layout, {screenAd}, rule, false, std::move(onClick),
                                                         std::move(onClosed));
        }
        return SimulatedNativeScreen::ShowView(*layout, screenAd, std::move(onClick), std::move(onClosed));
    });
    // Later decorations go to the view marked here. Full-screen shows leave the earlier mark in
    // place.
    if (!shows_.empty() && shows_.back().key == key && !shows_.back().fullscreen) decoratedView_ = shows_.back().token;
}

void SimulatedNativeAds::Decorate(const std::string& what, const std::function<void(Token)>& apply) {
    // The call is logged even when the view has gone; only the effect depends on its still being
    // shown.
    decorations_.push_back(what);
    if (SimulatedNativeScreen::IsShowing(decoratedView_)) apply(decoratedView_);
}

void SimulatedNativeAds::Dismissed(Token token) {
    auto it = std::find_if(shows_.begin(), shows_.end(), [token](const Show& s) { return s.token == token; });
    // A token that is no longer recorded ends here, so closing the same show twice sends one
    // event.
    if (it == shows_.end()) return;
    // A copy, because the erase destroys the entry and the keys and names are needed after it.
    const Show show = *it;
    shows_.erase(it);
    // The ads a split show used leave the pool; the others stay in it.
    for (const std::string& k : show.poolKeys) {
        pool_.erase(k);
        poolOrder_.erase(std::remove(poolOrder_.begin(), poolOrder_.end(), k), poolOrder_.end());
    }
    Emit(show.objectName, show.method, "OnAdDismissed", show.key, show.unitId, show.placement);
}

void SimulatedNativeAds::Clicked(Token token) {
    for (const Show& s : shows_) {
        if (s.token == token) Emit(s.objectName, s.method, "OnAdClicked", s.key, s.unitId, s.placement);
    }
}

SimulatedNativeScreen::Token SimulatedNativeAds::ShownToken(const std::string& key) const {
    // Searched from the newest end, so with several shows under one key the latest wins. Zero
    // means none, as a show with that token is not recorded.
    for (auto it = shows_.rbegin(); it != shows_.rend(); ++it) {
        if (it->key == key) return it->token;
    }
    return 0;
}

std::vector<std::string> SimulatedNativeAds::ShownKeys() const {
    std::vector<std::string> keys;
    // In the order the shows started; a key appears twice when it is both full screen and inline.
    for (const Show& s : shows_) keys.push_back(s.key);
    return keys;
}

void SimulatedNativeAds::LosePool() {
    // Tokens are gathered first, because Dismissed erases from shows_ and would break a loop
    // running over it.
    std::vector<Token> open;
    for (const Show& s : shows_) {
        if (s.fullscreen) open.push_back(s.token);
    }
    for (Token t : open) {
        SimulatedNativeScreen::Remove(t);
        Dismissed(t);
    }
    pool_.clear();
    poolOrder_.clear();
    // One more event with blank key and unit goes to the configured listener, even if no
    // full-screen show was open.
    Emit("OnAdDismissed", "", "");
}

void SimulatedNativeAds::ClearShows() {
    // Takes the views down without dismissal events from here, and leaves the pool keys of split
    // shows in place.
    for (const Show& s : shows_) SimulatedNativeScreen::Remove(s.token);
    shows_.clear();
}

void SimulatedNativeAds::Poll() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(queueMutex_);
        // The batch is taken under the lock and run outside it, because work may call Post, which
        // locks the same mutex. Anything posted meanwhile waits for the next Poll.
        batch.swap(queue_);
    }
    for (auto& work : batch) {
        // Each item has its own try, so one that throws is logged and the rest of the batch still
        // runs.
        try {
            work();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("[SimulatedNativeAds] ") + e.what());
        }
    }
    // Timers come after the queued calls, so a destroy or hide made earlier is in effect before a
    // load completes.
    schedule_.RunDue(Time::realtimeSinceStartup());
}

} // namespace Engine
