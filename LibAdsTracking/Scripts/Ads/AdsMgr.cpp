/*
 * Loads the placement configuration, groups its entries into shared ad loaders, starts the
 * networks in order and shows ads by placement name. InitAds must come first: it fills the
 * configuration and the entry-to-stream map that every show and readiness check looks up. A show
 * passes the placement's gates, draws one main entry by weight, then tries the backfill. View ads
 * are also recorded by placement, and wrapped close actions keep that record in step when a view
 * closes by itself.
 */
#include "LibAdsTracking/Scripts/Ads/AdsMgr.h"

#include <algorithm>
#include <fmt/format.h>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Platform/Screen.h"
#include "LibAdsTracking/Scripts/Ads/AdsMrecView.h"
#include "LibAdsTracking/Scripts/Ads/NativeBridge.h"
#include "LibAdsTracking/Scripts/Core/AdsLib.h"
#include "LibAdsTracking/Scripts/Core/AdsLibConfig.h"
#include "LibAdsTracking/Scripts/Core/NativeCacheTable.h"
#include "LibAdsTracking/Scripts/Core/RemoteConfigMgr.h"
#include "LibAdsTracking/Scripts/Utils/AdsHost.h"
#include "LibAdsTracking/Scripts/Utils/AdsTimer.h"

namespace LibAds {
namespace {

// A function-local static is built on first use, so a factory registered during static
// initialisation still finds a live map.
std::map<AdsNetwork, AdsMgr::AdapterFactory>& Factories() {
    static std::map<AdsNetwork, AdsMgr::AdapterFactory> factories;
    return factories;
}

std::string NetworkName(AdsNetwork n) { return std::string(EnumName(n)); }
std::string FormatName(AdsFormat f) { return std::string(EnumName(f)); }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A negative weight counts as 0, so in RollMain it can neither shrink the sum nor push the running
// value back up.
float Weight(const ConfigAdsDetail& d) { return d.showPercentage < 0 ? 0.0f : d.showPercentage; }

// Loaders served through the Admob native bridge rather than the Admob adapter.
bool IsAdmobNativeStream(const AdsStream& s) { return s.Network == AdsNetwork::Admob && s.Format == AdsFormat::Native; }

} // namespace

// An empty factory unregisters the network. Factories are read only in the constructor, so a
// change does not affect an engine that already exists.
void AdsMgr::SetAdapterFactory(AdsNetwork network, AdapterFactory factory) {
    if (factory) {
        Factories()[network] = std::move(factory);
    } else {
        Factories().erase(network);
    }
}

void AdsMgr::ClearAdapterFactories() { Factories().clear(); }

AdsMgr::AdsMgr(AdsLib* owner) : gameMgr(owner) {
    for (AdsNetwork n : {AdsNetwork::Admob, AdsNetwork::Applovin}) {
        auto it = Factories().find(n);
        if (it == Factories().end()) continue;
        // A factory may return null; the network then gets no map entry, just as if it had no
        // factory.
        if (auto adapter = it->second()) dictAdsNetwork[n] = std::move(adapter);
    }
}

AdsMgr::~AdsMgr() = default;

Engine::Behaviour* AdsMgr::TimerHost() const {
    if (gameMgr) return gameMgr;
    return AdsHost::FrontObject();
}

// --- Initialisation ---

void AdsMgr::InitAds() {
    // The order matters: streams are built from the loaded configuration, and their start
    // callbacks are registered before any network is initialised below.
    LoadConfig();
    BuildStreams();
    bool hasAdmobNative = false;
    int waitingForBridge = 0;
    for (const auto& stream : streams) {
        // Held weakly, so a stream dropped by a later BuildStreams is not kept alive or started by
        // a late init callback.
        std::weak_ptr<AdsStream> weak = stream;
        auto start = [weak] {
            if (auto s = weak.lock()) s->StartLoad();
        };
        // Admob native streams wait for the native bridge, while all others wait for their
        // network's adapter. Without a bridge no start callback is registered for them, hence the
        // warning.
        if (IsAdmobNativeStream(*stream)) {
            hasAdmobNative = true;
            if (auto& bridge = NativeBridge::Admob()) {
                bridge->WhenInited(start);
            } else {
                ++waitingForBridge;
            }
            continue;
        }
        auto it = dictAdsNetwork.find(stream->Network);
        if (it != dictAdsNetwork.end() && it->second) it->second->WhenInited(start);
    }
    if (waitingForBridge > 0) {
        Engine::Debug::LogWarning(fmt::format("[AdsMgr] chua co AdmobNative -> {} luong native Admob khong load",
                                              waitingForBridge));
    }
    // The bridge is initialised only once Admob's own init has been called. It is looked up again
    // because this may run well after the loop above.
    InitAdsMaxThenAdmob([hasAdmobNative] {
        if (!hasAdmobNative) return;
        if (auto& bridge = NativeBridge::Admob()) bridge->Init(15);
    });
}

void AdsMgr::LoadConfig() {
    // Falls back in three steps: remote JSON, the bundled default, then an empty configuration.
    // config_ is therefore not null afterwards, and the values are bounded before it is published.
    const std::string remote = RemoteConfigMgr::GetValueRemoteConfig<std::string>(FirebaseRemoteKey::ConfigAds);
    auto config = ConfigAds::FromJson(remote);
    if (!config) {
        Engine::Debug::LogError("[AdsMgr] json ConfigAds cua remote config loi -> dung Resources/defaultConfigAds");
        config = ConfigAds::LoadDefault();
    }
    if (!config) config = std::make_shared<ConfigAds>();
    BoundConfig(*config);
    config_ = std::move(config);
}

// Edits the entries in place. A refresh period of 3 becomes 5 while 0 stays 0; a script parameter
// of 45 becomes 30, and low or negative parameters are left as they are.
void AdsMgr::BoundConfig(ConfigAds& config) {
    auto boundDetail = [](ConfigAdsDetail& d) {
        // 0 or less keeps its meaning (the cache's default period).
        if (d.timeRefreshNative > 0 && d.timeRefreshNative < MinNativeRefreshSeconds) {
            d.timeRefreshNative = MinNativeRefreshSeconds;
        }
        if (d.nativeParams) {
            for (int32_t& v : *d.nativeParams) v = std::min(v, MaxNativeParamSeconds);
        }
    };
    for (auto& [name, pl] : config.placements) {
        if (!pl) continue;
        if (pl->intervalBetweenAds < 0) pl->intervalBetweenAds = 0;
        for (auto& d : pl->main) {
            if (d) boundDetail(*d);
        }
        if (pl->backfill) boundDetail(*pl->backfill);
    }
}

// Trims blanks at both ends and drops ids that are nothing but blanks: " a b " gives "a b". Order
// and duplicates are kept, and a missing list gives an empty one.
std::vector<std::string> AdsMgr::CleanIds(const std::optional<std::vector<std::string>>& ids) {
    std::vector<std::string> out;
    if (!ids) return out;
    for (const auto& id : *ids) {
        size_t b = 0, e = id.size();
        while (b < e && IsBlank(id[b])) ++b;
        while (e > b && IsBlank(id[e - 1])) --e;
        if (e > b) out.push_back(id.substr(b, e - b));
    }
    return out;
}

std::string AdsMgr::StreamKey(AdsNetwork network, AdsFormat format, const std::vector<std::string>& ids) {
    // A sorted copy makes the key independent of the listed order: {b, a} and {a, b} share a
    // stream. Duplicates still count, so {a, a} and {a} differ.
    std::vector<std::string> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    std::string key = NetworkName(network) + "|" + FormatName(format) + "|";
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (i) key += '\n';
        key += sorted[i];
    }
    return key;
}

std::string AdsMgr::StreamKeyFor(const std::string& placement, const ConfigAdsDetail& entry,
                                 const std::vector<std::string>& ids) {
    std::string key = StreamKey(entry.adsNetwork, entry.format, ids);
    // A fixed native is tied to its placement, so two placements with the same ids get separate
    // streams; other formats share across placements.
    if (entry.IsFixedNative()) key += "|fixed|" + placement;
    return key;
}

bool AdsMgr::IsFormatSupported(AdsNetwork network, AdsFormat format) {
    if (network == AdsNetwork::Applovin) return true;
    return format != AdsFormat::Mrec;
}

// Networks other than Admob take full-screen layouts only with a script other than None, and
// refuse layouts not listed here.
bool AdsMgr::IsNativePairSupported(AdsNetwork network, NativeLayoutType layout, NativeScriptType script) {
    if (network == AdsNetwork::Admob) return true;
    switch (layout) {
        case NativeLayoutType::Collapsible:
        case NativeLayoutType::FixedInScreen: return true;
        case NativeLayoutType::FullscreenSingleAds:
        case NativeLayoutType::FullscreenSplitAds: return script != NativeScriptType::None;
        default: return false;
    }
}

// Works in two passes: first usable entries are grouped by stream key, then one stream is created
// per group. Entries that fail a check are logged and left out of streamByDetail, so they are
// never ready. After SetConfig this must run again before the new entries can be found.
void AdsMgr::BuildStreams() {
    streams.clear();
    streamByDetail.clear();
    if (!config_) return;
    std::vector<StreamGroup> groups;
    std::unordered_map<std::string, size_t> groupByKey;

    for (const auto& [placement, pl] : config_->placements) {
        if (!pl || !pl->enabled) continue;
        // Copied so that adding the backfill, which may be null, does not alter the
        // configuration's own main list.
        std::vector<std::shared_ptr<ConfigAdsDetail>> entries = pl->main;
        entries.push_back(pl->backfill);
        for (const auto& entry : entries) {
            if (!entry) continue;
            const std::string head = "[AdsMgr] " + placement + " / " + entry->ToString();
            auto ids = CleanIds(entry->adUnitIds);
            if (ids.empty()) {
                Engine::Debug::LogError(head + " khong co adUnitIds -> bo qua");
                continue;
            }
            if (entry->format == AdsFormat::Native) {
                // Without a cache slot for this layout and script pair, a stream could never hold
                // an ad for the entry.
                if (NativeCacheTable::GetCacheCount(entry->nativeLayoutType, entry->nativeScriptType) <= 0) {
                    Engine::Debug::LogError(head +
                                            ": cap (NativeLayoutType, NativeScriptType) co so cache = 0 trong "
                                            "Resources/configCacheNative.csv -> bo qua");
                    continue;
                }
                if (!IsNativePairSupported(entry->adsNetwork, entry->nativeLayoutType, entry->nativeScriptType)) {
                    Engine::Debug::LogError(head + ": " + NetworkName(entry->adsNetwork) +
                                            " chua ho tro cap (NativeLayoutType, NativeScriptType) nay -> bo qua");
                    continue;
                }
                if (entry->IsFixedNative() && (!entry->nativeLayoutName || entry->nativeLayoutName->empty())) {
                    Engine::Debug::LogError(
                        head + ": FixedInScreen phai khai nativeLayoutName (layout + vi tri cua game) -> bo qua");
                    continue;
                }
            }
            const std::string key = StreamKeyFor(placement, *entry, ids);
            // groups.size() is the index the new group will get, so the push must follow at once.
            // The third distinct key stores 2; a later entry with that key reuses index 2, and the
            // first entry's id order is kept.
            auto [it, opened] = groupByKey.try_emplace(key, groups.size());
            if (opened) groups.push_back({entry->adsNetwork, entry->format, std::move(ids), {}});
            groups[it->second].usages.push_back(entry);
        }
    }

    for (auto& group : groups) {
        const std::string network = NetworkName(group.network);
        auto adapter = dictAdsNetwork.find(group.network);
        if (adapter == dictAdsNetwork.end() || !adapter->second) {
            Engine::Debug::LogWarning(fmt::format("[AdsMgr] {} chua co adapter -> bo qua {} phan tu cua ConfigAds",
                                                  network, group.usages.size()));
            continue;
        }
        // The index comes from the streams built so far, not from the group, so skipped groups
        // leave no gaps: if group 0 is skipped, group 1 gets index 0.
        auto stream = adapter->second->CreateStream(static_cast<int>(streams.size()), group.format, group.adUnitIds,
                                                    group.usages);
        if (!stream) {
            Engine::Debug::LogError(fmt::format("[AdsMgr] {} khong ho tro dinh dang {} -> bo qua {} phan tu cua ConfigAds",
                                                network, FormatName(group.format), group.usages.size()));
            continue;
        }
        std::string joined;
        for (size_t i = 0; i < group.adUnitIds.size(); ++i) {
            if (i) joined += ',';
            joined += group.adUnitIds[i];
        }
        Engine::Debug::Log(fmt::format("[AdsMgr] luong {}: {} ({} phan tu dung chung)", stream->Name(), joined,
                                       group.usages.size()));
        // All entries of a group point to the same stream, so hiding or loading through one
        // affects the others.
        for (const auto& usage : group.usages) streamByDetail[usage.get()] = stream;
        streams.push_back(std::move(stream));
    }
}

// Admob starts on whichever comes first, Applovin finishing its init or the timer; the flag turns
// the second trigger into a no-op.
void AdsMgr::InitAdsMaxThenAdmob(std::function<void()> onAdmobInitCalled) {
    std::weak_ptr<int> alive = alive_;
    auto startAdmob = [this, alive, onAdmobInitCalled = std::move(onAdmobInitCalled)] {
        // The alive check must come first, since the flag is a member and cannot be read once the
        // engine is gone.
        if (alive.expired() || isAdmobInitCalled) return;
        isAdmobInitCalled = true;
        if (auto it = dictAdsNetwork.find(AdsNetwork::Admob); it != dictAdsNetwork.end() && it->second) {
            it->second->Init();
        }
        if (onAdmobInitCalled) onAdmobInitCalled();
    };
    // With no Applovin adapter only the timer is left to start Admob, so it waits the full
    // MAX_INIT_WAIT.
    auto applovin = dictAdsNetwork.find(AdsNetwork::Applovin);
    if (applovin != dictAdsNetwork.end() && applovin->second) {
        applovin->second->Init();
        applovin->second->WhenInited(startAdmob);
    }
    // The timer's late run finds the step done; it lives on the front object, which owns this engine.
    AdsTimer::DelayedCall(TimerHost(), MAX_INIT_WAIT, startAdmob, false, true);
}

// --- Showing ---

bool AdsMgr::ShowAds(const std::string& placement, std::function<void()> onClosed, std::function<void()> onRewarded,
                     bool showOverlay) {
    auto request = std::make_shared<AdsShowRequest>(placement, std::move(onClosed), std::move(onRewarded), showOverlay);
    const bool shown = TryShow(placement, request);
    // No ad will close a request that was not shown, so it is closed here and a caller waiting on
    // it can carry on.
    if (!shown) request->Close();
    return shown;
}

std::shared_ptr<ConfigPlacement> AdsMgr::GetPlacementOrWarn(const std::string& placement) {
    if (!config_) return nullptr;
    auto pl = config_->GetPlacement(placement);
    // insert reports whether the name is new, so each unknown name is logged once however often
    // the game asks.
    if (!pl && warnedUnknownPlacement.insert(placement).second) {
        Engine::Debug::LogWarning("[AdsMgr] ConfigAds khong co cho dat \"" + placement + "\" (ten phan biet hoa thuong)");
    }
    return pl;
}

// The interval is kept per placement. With a last show at 100 and an interval of 30, 129 is too
// early and 130 passes. A missing configuration or placement counts as passed, so callers check
// those themselves.
bool AdsMgr::IsIntervalPassed(const std::string& placement) const {
    if (!config_) return true;
    auto pl = config_->GetPlacement(placement);
    if (!pl) return true;
    auto it = lastTimeShowByPlacement.find(placement);
    // A placement not yet shown gets a time far in the past, so the interval does not hold back
    // its first show.
    const float last = it == lastTimeShowByPlacement.end() ? -2147483648.0f : it->second;
    const float now = static_cast<float>(Engine::Time::time());
    return now - last >= static_cast<float>(std::max(pl->intervalBetweenAds, 0));
}

bool AdsMgr::IsRewardPlacement(const ConfigPlacement& cfg) {
    for (const auto& d : cfg.main) {
        if (d && d->format == AdsFormat::Reward) return true;
    }
    return cfg.backfill && cfg.backfill->format == AdsFormat::Reward;
}

// Weighted draw in which the weights need not add up to 100. With 70 and 30 and a random value of
// 0.8, r starts at 80, drops to 10 after the first entry and to -20 after the second, which is
// chosen. The result may be null, which TryShowDetail treats as not ready.
std::shared_ptr<ConfigAdsDetail> AdsMgr::RollMain(const std::string& placement, const ConfigPlacement& cfg) {
    const auto& main = cfg.main;
    if (main.empty()) return nullptr;
    // A lone entry is returned whatever its weight, even 0.
    if (main.size() == 1) return main[0];
    float sum = 0;
    for (const auto& d : main) {
        if (d) sum += Weight(*d);
    }
    if (std::abs(sum - 100.0f) > 0.01f && warnedPercentage.insert(placement).second) {
        Engine::Debug::LogWarning(fmt::format(
            "[AdsMgr] {}: tong showPercentage cua main = {} (khong phai 100) -> chia lai theo ti le", placement, sum));
    }
    // With no positive weight there is nothing to weigh by, so the pick ignores weights.
    if (sum <= 0) return main[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(main.size())))];
    float r = Engine::Random::Value() * sum;
    for (const auto& d : main) {
        if (!d) continue;
        r -= Weight(*d);
        // The strict comparison keeps a zero-weight entry from being picked when r is exactly 0.
        if (r < 0) return d;
    }
    // Reached only if rounding or a top random value leaves r at 0 or more after the last entry.
    return main.back();
}

// Null means that the entry is null or that BuildStreams left it out.
std::shared_ptr<AdsStream> AdsMgr::StreamFor(const ConfigAdsDetail* entry) const {
    if (!entry) return nullptr;
    auto it = streamByDetail.find(entry);
    return it == streamByDetail.end() ? nullptr : it->second;
}

bool AdsMgr::IsDetailReady(const std::shared_ptr<ConfigAdsDetail>& entry) {
    auto stream = StreamFor(entry.get());
    // The entry is passed along because a shared stream may be ready for one of its entries and
    // not for another.
    return stream && stream->IsReady(entry.get());
}

// The gates run before the draw, so a refused placement uses up no random number. Only the drawn
// main entry is tried before the backfill, whereas IsMainReady accepts any main entry.
bool AdsMgr::TryShow(const std::string& placement, const std::shared_ptr<AdsShowRequest>& request) {
    if (AdsLibConfig::IsOffAds || !config_) return false;
    auto pl = GetPlacementOrWarn(placement);
    if (!pl) return false;
    if (!pl->enabled) {
        Engine::Debug::Log("[AdsMgr] " + placement + " dang tat trong ConfigAds");
        return false;
    }
    if (!IsIntervalPassed(placement)) {
        Engine::Debug::Log(fmt::format("[AdsMgr] {} chua het gian cach {}s", placement, pl->intervalBetweenAds));
        return false;
    }
    auto drawn = RollMain(placement, *pl);
    if (TryShowDetail(placement, drawn, request)) return true;
    if (pl->backfill && TryShowDetail(placement, pl->backfill, request)) return true;
    Engine::Debug::Log("[AdsMgr] " + placement + ": " + (drawn ? drawn->ToString() : std::string("main rong")) +
                       " va backfill deu chua co ad");
    // The toast is for reward placements with no ad to show; a disabled placement or an unfinished
    // interval has already returned without one.
    if (IsRewardPlacement(*pl) && gameMgr) gameMgr->ShowToast("Video Not Available!");
    return false;
}

bool AdsMgr::TryShowDetail(const std::string& placement, const std::shared_ptr<ConfigAdsDetail>& entry,
                           const std::shared_ptr<AdsShowRequest>& request) {
    auto stream = StreamFor(entry.get());
    // This also covers a null entry, for which StreamFor returns null, so entry can be
    // dereferenced from here on.
    if (!stream || !stream->IsReady(entry.get())) return false;
    // The placement's previous view goes first, so that its closing cannot disturb the record made
    // for the new one.
    if (entry->IsView()) HideAds(placement);

    auto callerOnClosed = request->onClosed;
    std::weak_ptr<AdsStream> weakStream = stream;
    std::weak_ptr<int> alive = alive_;
    if (entry->IsFixedNative()) {
        // This replaces the caller's onClosed and does not pass the call on, unlike the
        // collapsible branch below.
        request->onClosed = [this, alive, placement, weakStream] {
            if (alive.expired()) return;
            auto it = viewByPlacement.find(placement);
            // Erases only if the placement still belongs to this stream; a later show may have put
            // another stream there.
            if (it != viewByPlacement.end() && it->second == weakStream.lock()) viewByPlacement.erase(it);
        };
    } else if (entry->IsCollapNative()) {
        // Only one collapsible shows at a time across placements. The name is copied because
        // HideAds resets the optional that holds it.
        if (showingCollapPlacement && *showingCollapPlacement != placement) {
            const std::string other = *showingCollapPlacement;
            HideAds(other);
        }
        request->onClosed = [this, alive, placement, weakStream, callerOnClosed] {
            // The engine's records are cleared before onCollapHidden runs, so the handler sees the
            // placement as no longer showing. The caller's own action runs even if the engine is
            // gone.
            if (!alive.expired()) {
                if (showingCollapPlacement == placement) showingCollapPlacement.reset();
                auto it = viewByPlacement.find(placement);
                if (it != viewByPlacement.end() && it->second == weakStream.lock()) viewByPlacement.erase(it);
                if (onCollapHidden) onCollapHidden(placement);
            }
            if (callerOnClosed) callerOnClosed();
        };
    }

    if (!stream->Show(entry.get(), request)) {
        // Puts the caller's action back, so that a backfill attempt wraps the original and a final
        // Close does not run this entry's cleanup.
        request->onClosed = std::move(callerOnClosed);
        return false;
    }
    // The interval runs from the start of a successful show, not from its close; failed attempts
    // leave it unchanged.
    lastTimeShowByPlacement[placement] = static_cast<float>(Engine::Time::time());
    Engine::Debug::Log("[AdsMgr] " + placement + " -> " + entry->ToString() + " (" + stream->Name() + ")");
    if (entry->IsView()) {
        viewByPlacement[placement] = stream;
        if (entry->IsCollapNative()) {
            showingCollapPlacement = placement;
            if (onCollapShown) onCollapShown(placement);
        }
    }
    return true;
}

// --- Views ---

void AdsMgr::HideAds(const std::string& placement) {
    if (placement.empty()) return;
    auto it = viewByPlacement.find(placement);
    if (it == viewByPlacement.end()) return;
    // The local copy keeps the stream alive, and the records are cleared before Hide, so a close
    // action fired from inside Hide finds nothing left to erase.
    auto stream = it->second;
    viewByPlacement.erase(it);
    if (showingCollapPlacement == placement) showingCollapPlacement.reset();
    if (stream) stream->Hide();
}

void AdsMgr::HideAllViews() {
    // Names are collected first because HideAds erases from the map, which would invalidate the
    // iterator of a direct loop.
    std::vector<std::string> names;
    for (const auto& [name, stream] : viewByPlacement) names.push_back(name);
    for (const auto& name : names) HideAds(name);
}

bool AdsMgr::IsViewShowing(const std::string& placement) const { return viewByPlacement.count(placement) > 0; }

// --- Readiness ---

bool AdsMgr::IsMainReady(const std::string& placement) {
    if (AdsLibConfig::IsOffAds || !config_) return false;
    auto pl = GetPlacementOrWarn(placement);
    if (!pl || !pl->enabled || !IsIntervalPassed(placement)) return false;
    // One ready entry is enough and no draw is made, so asking does not affect later draws.
    for (const auto& d : pl->main) {
        if (IsDetailReady(d)) return true;
    }
    return false;
}

bool AdsMgr::IsAdsReady(const std::string& placement) {
    if (IsMainReady(placement)) return true;
    // A false from IsMainReady does not say which check failed, so the gates are repeated before
    // the backfill is considered.
    if (AdsLibConfig::IsOffAds || !config_) return false;
    auto pl = config_->GetPlacement(placement);
    if (!pl || !pl->enabled || !IsIntervalPassed(placement)) return false;
    return IsDetailReady(pl->backfill);
}

// Ignores the interval and whether an ad has loaded; it tells only whether the placement is
// configured and enabled while ads are on.
bool AdsMgr::CanEverShow(const std::string& placement) {
    if (AdsLibConfig::IsOffAds || !config_) return false;
    auto pl = GetPlacementOrWarn(placement);
    return pl && pl->enabled;
}

// Converts 50 density-independent units to pixels, with 160 dpi as the baseline: at 320 dpi the
// result is 100.
float AdsMgr::GetBannerHeight() const { return Engine::Screen::dpi() * 50.0f / 160.0f; }

void AdsMgr::SetMrecPosition(const std::string& placement, AdViewAlign align) {
    auto it = viewByPlacement.find(placement);
    if (it == viewByPlacement.end()) return;
    // The cast filters out banners and natives, so the call does nothing unless an MREC view is
    // recorded for this placement.
    if (auto* mrec = dynamic_cast<AdsMrecView*>(it->second.get())) mrec->SetPosition(align);
}

void AdsMgr::SetMrecPosition(const std::string& placement, const Engine::Rect& screenRect) {
    auto it = viewByPlacement.find(placement);
    if (it == viewByPlacement.end()) return;
    if (auto* mrec = dynamic_cast<AdsMrecView*>(it->second.get())) mrec->SetPosition(screenRect);
}

} // namespace LibAds
