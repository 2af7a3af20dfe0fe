/*
 * Plays a loaded full-screen ad on the simulated ad screen and reports what happens through the
 * network's Raise. Show uses the ad up, opens the panel and then queues the paid event; reward and
 * closing follow from the panel's callbacks, and each refusal goes through Fail.
 */
#include "Engine/Services/SimulatedAdmobAd.h"

#include "Engine/Services/SimulatedAdScreen.h"
#include "Engine/Services/SimulatedAdmobNetwork.h"

namespace Engine {
namespace {
SimulatedAdScreen::FullscreenKind KindOf(SimulatedAdFormat f) {
    switch (f) {
        case SimulatedAdFormat::Rewarded: return SimulatedAdScreen::FullscreenKind::Rewarded;
        case SimulatedAdFormat::AppOpen: return SimulatedAdScreen::FullscreenKind::AppOpen;
        case SimulatedAdFormat::Interstitial: break;
    }
    return SimulatedAdScreen::FullscreenKind::Interstitial;
}
} // namespace

void SimulatedAdmobAd::Fail(const std::string& message) {
    // The queued event holds a reference that keeps the ad alive until it has run, so an ad must
    // be owned by a shared_ptr before Show is called.
    auto self = shared_from_this();
    SimulatedAdmobNetwork::Instance().Raise([self, message] {
        if (self->OnAdFullScreenContentFailed) self->OnAdFullScreenContentFailed({"INTERNAL_ERROR", message});
    });
}

void SimulatedAdmobAd::Show(std::function<void(const SimulatedReward&)> onUserEarnedReward) {
    if (!CanShowAd()) {
        Fail(destroyed_ ? "The ad was destroyed" : "The ad has already been shown");
        return;
    }
    // Set before the outcome is known: a show that fails below also spends the ad, and a second
    // Show reports it as already shown.
    shown_ = true;
    if (unit_.showFails) {
        Fail(unit_.showErrorMessage);
        return;
    }
    auto self = shared_from_this();
    SimulatedAdmobNetwork& network = SimulatedAdmobNetwork::Instance();
    const SimulatedReward reward{unit_.rewardType, unit_.rewardAmount};
    const auto token = SimulatedAdScreen::ShowFullscreen(
        KindOf(format_), std::string("Admob test ad - ") + SimulatedAdFormatLabel(format_), unit_.countdownSeconds,
        [self, reward, onUserEarnedReward] {
            if (!onUserEarnedReward) return;
            SimulatedAdmobNetwork::Instance().Raise([reward, onUserEarnedReward] { onUserEarnedReward(reward); });
        },
        [self] {
            SimulatedAdmobNetwork::Instance().Raise([self] {
                if (self->OnAdFullScreenContentClosed) self->OnAdFullScreenContentClosed();
            });
        });
    if (token == 0) {
        Fail("Another full-screen ad is on screen");
        return;
    }
    const SimulatedAdValue value{unit_.paidValueMicros, unit_.currencyCode, 1};
    // Queued only once the panel has been accepted. A rewarded ad with a countdown of 0 has raised
    // its reward by then, inside ShowFullscreen.
    network.Raise([self, value] {
        if (self->OnAdPaid) self->OnAdPaid(value);
    });
}

} // namespace Engine
