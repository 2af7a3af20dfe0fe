/*
 * Keeps a fixed number of slots stocked with preloaded native ads and lends them out to shows. A
 * loader borrows a free key and asks the bridge to load it; HandleLoaded then moves the key from
 * the loader into a slot, where PickSlots can find it. The shows and the loading share
 * showingCount_ and paused_, so background loads wait while an ad is up. BeginShow and EndShow
 * must pair up, and EndShow has to run before Resume, which does nothing while a show still
 * counts.
 */
#include "LibAdsTracking/Scripts/Ads/NativeCacheStream.h"

#include <algorithm>
#include <fmt/format.h>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "LibAdsTracking/Scripts/Ads/AdmobNative.h"
#include "LibAdsTracking/Scripts/Ads/AdsMgr.h"
#include "LibAdsTracking/Scripts/Core/NativeCacheTable.h"

namespace LibAds {

// With DelayForceShowClose the two values add up, so 5 and 3 give 8, and AddSeconds keeps the sum
// inside int32. Script types without a case here give 0.
int32_t NativeCacheStream::ViewCloseCountdown(const ConfigAdsDetail& usage) {
    switch (usage.nativeScriptType) {
        case NativeScriptType::ForceShowClose: return usage.GetNativeParam(0, 0);
        case NativeScriptType::DelayForceShowClose: return AddSeconds(usage.GetNativeParam(0, 0), usage.GetNativeParam(1, 0));
        default: return 0;
    }
}

void NativeCacheStream::RandomizeCollapCtaColor() {
    const auto& colors = AdsMgr::collapCtaColors;
    // An empty list leaves the colour drawn last in place.
    if (colors.empty()) return;
    const int at = Engine::Random::Range(0, static_cast<int>(colors.size()));
    AdmobNative::CollapCtaColor = std::string(colors[static_cast<size_t>(at)]);
}

std::optional<std::string> NativeCacheStream::GameLayoutName(const ConfigAdsDetail& usage) {
    if (!usage.nativeLayoutName) return std::nullopt;
    const std::string& name = *usage.nativeLayoutName;
    const char* space = " \t\r\n\f\v";
    // For " card " first is 1 and the last other character is at 4, so 4 characters are taken. A
    // name of white space alone stops at the npos test and counts as no layout.
    const auto first = name.find_first_not_of(space);
    if (first == std::string::npos) return std::nullopt;
    return name.substr(first, name.find_last_not_of(space) - first + 1);
}

NativeCacheStream::NativeCacheStream(int index, AdsNetwork network, std::vector<std::string> adUnitIds,
                                     std::vector<std::shared_ptr<ConfigAdsDetail>> usages)
    : AdsStream(index, network, AdsFormat::Native, std::move(adUnitIds), std::move(usages)) {
    // The usages share one cache, so the most demanding one sets its size and the longest interval
    // wins: cache counts 1 and 3 with intervals 20 and 45 give 3 slots refreshed every 45 s.
    int n = 0;
    float interval = 0;
    for (const auto& u : Usages) {
        if (!u) continue;
        n = std::max(n, static_cast<int>(NativeCacheTable::GetCacheCount(u->nativeLayoutType, u->nativeScriptType)));
        interval = std::max(interval, static_cast<float>(u->timeRefreshNative));
    }
    refreshInterval_ = interval > 0 ? interval : DefaultRefreshInterval;
    const auto count = static_cast<size_t>(std::max(n, 0));
    cacheKeys_.resize(count);
    cacheContent_.resize(count);
    loaderKeys_.resize(count);
    replaced_.assign(count, false);
    shownSinceLoad_.assign(count, false);
    // Two keys per slot, so that a loader can fetch a new ad while the slot still holds its old
    // one. Index 2 with 2 slots gives Native_2_0, Native_2_1, Native_2_0_b and Native_2_1_b. The
    // number in a key does not tie it to a slot; FreeKey hands out whichever is unused.
    for (const char* suffix : {"", "_b"}) {
        for (size_t i = 0; i < count; ++i) allKeys_.push_back(fmt::format("Native_{}_{}{}", Index, i, suffix));
    }
}

// The timer's action holds a bare this, so it must not outlive the stream.
NativeCacheStream::~NativeCacheStream() { AdsTimerExtension::SafeKill(refreshTimer_); }

std::vector<std::string> NativeCacheStream::SlotKeys() const {
    std::vector<std::string> keys;
    for (const auto& k : cacheKeys_) keys.push_back(k.value_or(""));
    return keys;
}

void NativeCacheStream::StartLoad() {
    // started_ is set only once these conditions hold, so a call that came too early can simply be
    // repeated. Subscribing comes before the first load, or a quick result could be missed.
    if (started_ || !CanLoad() || SlotCount() == 0 || !BackendSupported()) return;
    started_ = true;
    SubscribeLoaded();
    Engine::Debug::Log(fmt::format("[{}] bat dau {} luong load ngam, nhip {}s", Name(), SlotCount(), refreshInterval_));
    Resume(SlotCount());
}

void NativeCacheStream::StartTimer() {
    AdsTimerExtension::SafeKill(refreshTimer_);
    refreshTimer_ = AdsTimer::DelayedCall(Host(), refreshInterval_, [this] { Tick(); }, true, true);
}

void NativeCacheStream::Resume(int loadNow) {
    // While a show is up nothing restarts; the close of the last show calls Resume again. Clearing
    // replaced_ makes each loader owe a new ad before the stream can pause. With 3 slots,
    // Resume(1) loads through loader 0 now and leaves loaders 1 and 2 to the next tick.
    if (!started_ || showingCount_ > 0) return;
    paused_ = false;
    std::fill(replaced_.begin(), replaced_.end(), false);
    for (int i = 0; i < std::min(loadNow, SlotCount()); ++i) LoadLoader(i);
    StartTimer();
}

void NativeCacheStream::Pause() {
    paused_ = true;
    AdsTimerExtension::SafeKill(refreshTimer_);
    refreshTimer_.reset();
    Engine::Debug::Log(fmt::format("[{}] ca {} luong load da co ad moi ma chua show -> pause load ngam", Name(), SlotCount()));
}

void NativeCacheStream::Tick() {
    if (paused_ || showingCount_ > 0 || IsShowingFullScreen()) return;
    for (int i = 0; i < SlotCount(); ++i) {
        if (!replaced_[static_cast<size_t>(i)]) LoadLoader(i);
    }
}

void NativeCacheStream::LoadLoader(int loader) {
    if (!CanLoad() || showingCount_ > 0 || AdUnitIds.empty()) return;
    auto& key = loaderKeys_[static_cast<size_t>(loader)];
    // A loader whose last load has not arrived keeps its key and asks again with it, so failed
    // loads do not use up keys. Ad unit ids are dealt in turn: with 2 ids, loaders 0, 1 and 2 use
    // ids 0, 1 and 0.
    if (!key) key = FreeKey();
    if (!key) return;
    LoadKey(*key, AdUnitIds[static_cast<size_t>(loader) % AdUnitIds.size()]);
}

std::optional<std::string> NativeCacheStream::FreeKey() {
    for (const std::string& key : allKeys_) {
        const bool inSlot = std::find(cacheKeys_.begin(), cacheKeys_.end(), key) != cacheKeys_.end();
        const bool inLoader = std::find(loaderKeys_.begin(), loaderKeys_.end(), key) != loaderKeys_.end();
        // A key still held by a slot, a loader, a postponed discard or the screen would have its
        // ad overwritten by a new load.
        if (!inSlot && !inLoader && !pendingDiscard_.count(key) && !IsOnScreen(key)) return key;
    }
    return std::nullopt;
}

void NativeCacheStream::DropLostSlots() {
    for (auto& key : cacheKeys_) {
        // An ad on screen keeps its slot even when it no longer counts as loaded. The content text
        // may stay behind, as FindSameContent reads it only where a key is present.
        if (key && !IsKeyLoaded(*key) && !IsOnScreen(*key)) key.reset();
    }
}

std::optional<int> NativeCacheStream::FindSameContent(const std::string& content) const {
    // Ads without a content text must not all pass for the same ad.
    if (content.empty()) return std::nullopt;
    for (int i = 0; i < SlotCount(); ++i) {
        if (cacheKeys_[static_cast<size_t>(i)] && cacheContent_[static_cast<size_t>(i)] == content) return i;
    }
    return std::nullopt;
}

void NativeCacheStream::HandleLoaded(const std::string& key) {
    auto loader = std::find(loaderKeys_.begin(), loaderKeys_.end(), key);
    if (loader == loaderKeys_.end()) return;  // a key of another stream
    const auto i = static_cast<size_t>(loader - loaderKeys_.begin());
    loader->reset();
    // Slots whose ad is gone are emptied first, so that the new ad fills one of them rather than
    // pushing out a usable ad.
    DropLostSlots();
    const std::string content = ContentKey(key);
    std::optional<int> empty;
    for (int s = 0; s < SlotCount(); ++s) {
        if (!cacheKeys_[static_cast<size_t>(s)]) {
            empty = s;
            break;
        }
    }
    const std::optional<int> same = FindSameContent(content);
    int target;
    const char* how;
    // An ad with the same content replaces its twin, so the cache does not hold it twice.
    // Otherwise the first empty slot is taken, then the slots in turn: with 3 full slots and
    // replaceIndex_ 2, slot 2 is replaced and the index wraps to 0.
    if (same) {
        target = *same;
        how = " (thay ad cu giong noi dung)";
        if (*same == replaceIndex_) replaceIndex_ = (*same + 1) % SlotCount();
    } else {
        target = empty ? *empty : replaceIndex_;
        how = empty ? " (bo sung)" : " (thay ad cu, lan luot)";
        replaceIndex_ = (target + 1) % SlotCount();
    }
    // A twin was replaced while another slot is still empty. The loader is then not marked as
    // done, so the next tick makes it load again.
    const bool stillShort = same && empty;
    const auto t = static_cast<size_t>(target);
    if (const auto old = cacheKeys_[t]; old && *old != key) {
        // An ad being shown cannot be discarded yet; ReleaseKey does it when the show ends.
        if (IsOnScreen(*old)) {
            pendingDiscard_.insert(*old);
        } else {
            Discard(*old);
        }
    }
    cacheKeys_[t] = key;
    cacheContent_[t] = content;
    shownSinceLoad_[t] = false;
    Engine::Debug::Log(fmt::format("[{}] ad moi -> o cache {}{}{}", Name(), target, how,
                                   stillShort ? " - cache van thieu, load tiep" : ""));
    if (!stillShort) replaced_[i] = true;
    const bool allReplaced = std::all_of(replaced_.begin(), replaced_.end(), [](bool r) { return r; });
    const bool allFull = std::all_of(cacheKeys_.begin(), cacheKeys_.end(), [](const auto& k) { return k.has_value(); });
    if (!paused_ && allReplaced && allFull) Pause();
}

void NativeCacheStream::HandleLost(const std::string& key) {
    auto slot = std::find(cacheKeys_.begin(), cacheKeys_.end(), key);
    if (slot == cacheKeys_.end()) return;
    const auto s = static_cast<size_t>(slot - cacheKeys_.begin());
    cacheKeys_[s].reset();
    cacheContent_[s].clear();
    Engine::Debug::Log(fmt::format("[{}] ad o cache {} da mat ({}) -> load bu", Name(), s, key));
    if (!started_ || showingCount_ > 0) return;
    // A loader that is still waiting for its ad will fill the gap when it arrives.
    if (std::any_of(loaderKeys_.begin(), loaderKeys_.end(), [](const auto& k) { return k.has_value(); })) return;
    // Only loader 0 is reopened. Resume would clear the flags of the other loaders too and make
    // them replace ads that are still fresh.
    replaced_[0] = false;
    if (paused_) {
        paused_ = false;
        StartTimer();
    }
    LoadLoader(0);
}

bool NativeCacheStream::IsReady(const ConfigAdsDetail*) { return CanLoad() && started_ && !PickSlots(1).empty(); }

std::vector<int> NativeCacheStream::PickSlots(int count) {
    std::vector<int> picked;
    // Two passes, ads not yet shown first. With slot 0 shown and slots 1 and 2 fresh, a count of 3
    // gives 1, 2, 0. The result may be shorter than count, and the ad in the current view is left
    // out.
    for (const bool wantShown : {false, true}) {
        for (int s = 0; s < SlotCount() && static_cast<int>(picked.size()) < count; ++s) {
            const auto& key = cacheKeys_[static_cast<size_t>(s)];
            if (shownSinceLoad_[static_cast<size_t>(s)] != wantShown || !key || key == displayingKey_) continue;
            if (IsKeyLoaded(*key)) picked.push_back(s);
        }
    }
    return picked;
}

void NativeCacheStream::BeginShow() {
    // Shows can overlap, such as a full-screen ad over a view: only the first one stops the loads,
    // and only the last EndShow lets them go on.
    if (showingCount_++ > 0) return;
    AdsTimerExtension::SafeKill(refreshTimer_);
    refreshTimer_.reset();
    for (const std::string& key : allKeys_) SetLoadPaused(key, true);
    Engine::Debug::Log(fmt::format("[{}] dang show -> tam dung luong load", Name()));
}

void NativeCacheStream::EndShow() {
    if (showingCount_ == 0) return;
    if (--showingCount_ > 0) return;
    for (const std::string& key : allKeys_) SetLoadPaused(key, false);
}

void NativeCacheStream::ReleaseKey(const std::string& key) {
    // The key leaves the screen before its postponed discard, if HandleLoaded left one, is carried
    // out.
    SetOnScreen(key, false);
    if (pendingDiscard_.erase(key)) Discard(key);
}

bool NativeCacheStream::ShowFullscreenSlots(int need, const ConfigAdsDetail& usage,
                                            const std::shared_ptr<AdsShowRequest>& request,
                                            const PresentFullscreen& present) {
    const std::vector<int> slots = PickSlots(need);
    if (slots.empty()) return false;
    std::vector<std::string> keys;
    std::vector<bool> shownBefore;
    for (int s : slots) {
        keys.push_back(*cacheKeys_[static_cast<size_t>(s)]);
        shownBefore.push_back(shownSinceLoad_[static_cast<size_t>(s)]);
        shownSinceLoad_[static_cast<size_t>(s)] = true;
        SetOnScreen(keys.back(), true);
    }
    BeginShow();
    Engine::Debug::Log(fmt::format("[{}] show {} voi {} ad ({})", Name(), usage.ToString(), keys.size(), request->placement));
    // Copies of the close action share this flag, so the show is closed once whichever copy runs.
    auto done = std::make_shared<bool>(false);
    auto close = [this, keys, request, done] {
        if (*done) return;
        *done = true;
        // Keys are released and the show count lowered before Resume, which would otherwise return
        // at once. The request closes last, when the stream is ready for another show.
        for (const std::string& k : keys) ReleaseKey(k);
        EndShow();
        Resume(static_cast<int>(keys.size()));
        // Inside the bridge's own call the show never started: the request stays open.
        if (presenting_) {
            closedWhilePresenting_ = true;
            return;
        }
        request->Close();
    };
    presenting_ = true;
    closedWhilePresenting_ = false;
    present(keys, close);
    presenting_ = false;
    if (!closedWhilePresenting_) return true;
    // The ads were not seen, so each slot gets its earlier mark back and a fresh ad keeps its
    // priority.
    for (size_t i = 0; i < slots.size(); ++i) shownSinceLoad_[static_cast<size_t>(slots[i])] = shownBefore[i];
    Engine::Debug::Log(fmt::format("[{}] bridge khong show duoc -> tra ve false ({})", Name(), request->placement));
    return false;
}

bool NativeCacheStream::ShowViewSlot(const ConfigAdsDetail& usage, const std::shared_ptr<AdsShowRequest>& request,
                                     const PresentView& present) {
    // One view at a time: hiding the old one balances its BeginShow and lets its ad be picked
    // again.
    if (displayingKey_) Hide();
    const std::vector<int> slots = PickSlots(1);
    if (slots.empty()) return false;
    const auto s = static_cast<size_t>(slots[0]);
    const std::string key = *cacheKeys_[s];
    const bool collap = usage.IsCollapNative();
    const bool shownBefore = shownSinceLoad_[s];
    displayingKey_ = key;
    SetOnScreen(key, true);
    BeginShow();
    displayingCollap_ = collap;
    shownSinceLoad_[s] = true;
    const int32_t token = ++viewShowToken_;
    const std::string layoutName(EnumName(usage.nativeLayoutType));
    auto dismissal = [this, key, collap, token, request, layoutName] {
        // The same key can be shown twice, so the key alone does not identify a show. If show 1 is
        // hidden the token becomes 2 and the next show gets 3; a late dismissal carrying 1 is
        // ignored.
        if (token != viewShowToken_ || displayingKey_ != key) return;
        displayingKey_.reset();
        ReleaseKey(key);
        OnViewDismissed(key, collap);
        EndShow();
        Resume(1);
        if (presenting_) {
            closedWhilePresenting_ = true;
            return;
        }
        Engine::Debug::Log(fmt::format("[{}] {} bi nguoi choi dong ({})", Name(), layoutName, request->placement));
        request->Close();
    };
    presenting_ = true;
    closedWhilePresenting_ = false;
    present(key, dismissal);
    presenting_ = false;
    if (!closedWhilePresenting_) return true;
    shownSinceLoad_[s] = shownBefore;
    Engine::Debug::Log(fmt::format("[{}] bridge khong show duoc -> tra ve false ({})", Name(), request->placement));
    return false;
}

void NativeCacheStream::Hide() {
    if (!displayingKey_) return;
    // Raised before the bridge is called, so that a dismissal it sends while hiding does not end
    // the show a second time.
    ++viewShowToken_;
    const std::string key = *displayingKey_;
    displayingKey_.reset();
    HideViewKey(key, displayingCollap_);
    ReleaseKey(key);
    EndShow();
    Resume(1);
}

} // namespace LibAds
