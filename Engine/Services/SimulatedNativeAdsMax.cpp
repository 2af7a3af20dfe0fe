// The Java class of the "Applovin" native module: one class of static calls.
#include <algorithm>
#include <sstream>

#include "Engine/Services/SimulatedNativeAds.h"

namespace Engine {
namespace {

// Splits the newline-joined key list of showSplit. Empty lines are dropped, so "a\n\nb\n" gives a
// and b, and an empty text gives an empty vector, which showSplit answers with an exception.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

} // namespace

// Each lambda reads its arguments by position, so the indexes are the contract with the caller.
// Calls that load or draw read their arguments at once and give Post copies of them, because the
// queued work runs after the call has returned.
void SimulatedNativeAds::DefineMaxClasses() {
    auto cls = NewClass(MaxClass);
    cls->Define("configure", [this](const JavaArgs& a) -> JavaValue {
        objectName_ = JavaArg<std::string>(a, 0);
        method_ = JavaArg<std::string>(a, 1);
        initialized_ = true;
        return {};
    });
    cls->Define("load", [this](const JavaArgs& a) -> JavaValue {
        const auto key = JavaArg<std::string>(a, 0);
        const auto unitId = JavaArg<std::string>(a, 1);
        // Until the next poll has run this, isLoaded and contentKey still answer from the state
        // before the load.
        Post([this, key, unitId] { Load(key, unitId); });
        return {};
    });
    cls->Define("isLoaded", [this](const JavaArgs& a) -> JavaValue { return HoldsAd(JavaArg<std::string>(a, 0)); });
    cls->Define("contentKey", [this](const JavaArgs& a) -> JavaValue {
        const std::string content = ContentKeyOf(JavaArg<std::string>(a, 0));
        // A missing content key is answered with an empty JavaValue, not with an empty string.
        if (content.empty()) return {};
        return content;
    });
    cls->Define("discard", [this](const JavaArgs& a) -> JavaValue {
        // Takes effect at the call itself, without Post. An entry in shows_ with the same key is
        // left as it is, and an unknown key changes nothing.
        ads_.erase(JavaArg<std::string>(a, 0));
        return {};
    });
    cls->Define("setDarkTheme", [this](const JavaArgs& a) -> JavaValue {
        const bool dark = JavaArg<bool>(a, 0);
        // The theme changes on the main thread with the other queued work, not at the moment of
        // the call.
        Post([this, dark] { darkTheme_ = dark; });
        return {};
    });
    cls->Define("setSplitLayoutB", [this](const JavaArgs& a) -> JavaValue {
        const bool b = JavaArg<bool>(a, 0);
        Post([this, b] { splitLayoutB_ = b; });
        return {};
    });
    cls->Define("showFakeInter", [this](const JavaArgs& a) -> JavaValue {
        const auto key = JavaArg<std::string>(a, 0);
        const auto placement = JavaArg<std::string>(a, 1);
        // Arguments 2 to 6 fill ShowClose in its declaration order: countdown, showRealClose,
        // forceShowClose, forceDelay, hideDuringDelay. Reordering the struct's bool fields would
        // still compile but would swap their meaning here.
        const ShowClose close{JavaArg<int32_t>(a, 2), JavaArg<bool>(a, 3), JavaArg<bool>(a, 4), JavaArg<int32_t>(a, 5), JavaArg<bool>(a, 6)};
        const auto objectName = JavaArg<std::string>(a, 7);
        const auto method = JavaArg<std::string>(a, 8);
        JavaArg<bool>(a, 9);
        // Runs before Post, so when it throws the caller gets the exception and no show has been
        // queued.
        ThrowIfShowsFail();
        Post([=, this] { ShowFakeInter(key, placement, close, objectName, method, false); });
        return {};
    });
    cls->Define("showSplit", [this](const JavaArgs& a) -> JavaValue {
        const auto keys = Lines(JavaArg<std::string>(a, 0));
        const auto placement = JavaArg<std::string>(a, 1);
        const ShowClose close{JavaArg<int32_t>(a, 2), JavaArg<bool>(a, 3), JavaArg<bool>(a, 4), JavaArg<int32_t>(a, 5), JavaArg<bool>(a, 6)};
        const bool twoStep = JavaArg<bool>(a, 7);
        const int stepCountdown = JavaArg<int32_t>(a, 8);
        const int autoNext = JavaArg<int32_t>(a, 9);
        const auto objectName = JavaArg<std::string>(a, 10);
        const auto method = JavaArg<std::string>(a, 11);
        JavaArg<bool>(a, 12);
        // Checked before anything is queued, because the work below calls keys.front(), which
        // needs a non-empty list.
        if (keys.empty()) throw JavaException("java.lang.IllegalArgumentException: no keys");
        ThrowIfShowsFail();
        Post([=, this] {
            // The module's split screen takes the ads of the keys it is given, in order.
            pool_.clear();
            poolOrder_.clear();
            for (const std::string& k : keys) {
                // Keys for which FindAd gives no ad are skipped: for a, b, c with b missing,
                // poolOrder_ becomes a, c. The separate order list is needed because pool_ is a
                // map and sorts its keys.
                if (Ad* ad = FindAd(ads_, k)) {
                    // A copy, so ads_ keeps its own entry when the pool is cleared again below.
                    pool_[k] = *ad;
                    poolOrder_.push_back(k);
                }
            }
            ShowSplit(keys.front(), placement, close, twoStep, stepCountdown, autoNext, objectName, method);
            // The ads stay with their keys; the stream decides what to replace.
            pool_.clear();
            poolOrder_.clear();
            if (!shows_.empty()) shows_.back().poolKeys.clear();
        });
        return {};
    });
    cls->Define("showCollap", [this](const JavaArgs& a) -> JavaValue {
        // The exact count is checked first, so a call with a changed signature fails at the caller
        // and not later in queued work.
        if (a.size() != 14) throw JavaException("java.lang.IllegalArgumentException: showCollap takes 14 arguments");
        const auto key = JavaArg<std::string>(a, 0);
        const auto placement = JavaArg<std::string>(a, 1);
        const auto json = JavaArg<std::string>(a, 2);
        const auto marker = JavaArg<std::string>(a, 3);
        const bool overlay = JavaArg<bool>(a, 5);
        const Color top = SimulatedNativeLayout::FromArgb(JavaArg<int32_t>(a, 6));
        const Color bottom = SimulatedNativeLayout::FromArgb(JavaArg<int32_t>(a, 7));
        const float height = JavaArg<float>(a, 8);
        ThrowIfShowsFail();
        Post([=, this] {
            ShowLayout(key, json, placement, false);
            // ShowLayout returns nothing, so the view is looked up by key afterwards. Token 0, or
            // one no longer on screen, means there is nothing to decorate.
            const SimulatedNativeScreen::Token view = ShownToken(key);
            if (view == 0 || !SimulatedNativeScreen::IsShowing(view)) return;
            if (overlay) SimulatedNativeScreen::SetOverlay(view, top, bottom, height);
            // The marker replaces the "X" that the close button shows once its countdown is over;
            // an empty marker keeps the "X".
            SimulatedNativeScreen::SetCloseIcon(view, marker);
        });
        return {};
    });
    cls->Define("showFixed", [this](const JavaArgs& a) -> JavaValue {
        const auto key = JavaArg<std::string>(a, 0);
        const auto placement = JavaArg<std::string>(a, 1);
        const auto json = JavaArg<std::string>(a, 2);
        ThrowIfShowsFail();
        Post([=, this] { ShowLayout(key, json, placement, false); });
        return {};
    });
    cls->Define("hideView", [this](const JavaArgs& a) -> JavaValue {
        const auto key = JavaArg<std::string>(a, 0);
        Post([this, key] {
            for (auto it = shows_.begin(); it != shows_.end(); ++it) {
                // A full-screen show is passed over even when its key matches. If nothing matches,
                // no event is sent.
                if (it->key == key && !it->fullscreen) {
                    // Copied because erase destroys the entry, while the event still needs its
                    // names and key. Remove does not run the close callback, so the Emit below is
                    // what reports this dismissal.
                    const Show show = *it;
                    SimulatedNativeScreen::Remove(show.token);
                    shows_.erase(it);
                    // The module reports a hidden view dismissed.
                    Emit(show.objectName, show.method, "OnAdDismissed", show.key, show.unitId, show.placement);
                    // The erase has invalidated the iterator, so the loop must not go on.
                    return;
                }
            }
        });
        return {};
    });
}

} // namespace Engine
