/*
 * Carries one banner through request, delayed answer, refresh and removal. LoadAd starts a
 * request, the network's schedule brings Answer, and a filled answer shows the view and queues the
 * loaded event. Callbacks go through the network's Raise, so handlers run later, in a poll. The
 * methods call weak_from_this or shared_from_this, so the object must be owned by a shared_ptr.
 */
#include "Engine/Services/SimulatedAdmobBannerView.h"

#include "Engine/Services/SimulatedAdmobNetwork.h"

namespace Engine {

SimulatedAdmobBannerView::SimulatedAdmobBannerView(std::string adUnitId, glm::ivec2 sizeDp)
    : adUnitId_(std::move(adUnitId)), sizeDp_(sizeDp) {}

SimulatedAdmobBannerView::~SimulatedAdmobBannerView() {
    // A zero token means no screen view: either none was created or Destroy has removed it.
    if (view_ != 0) SimulatedAdScreen::RemoveView(view_);
}

void SimulatedAdmobBannerView::SetVisible(bool on) {
    visible_ = on;
    // The screen view is created on the first show and then reused. Its click handler holds a weak
    // pointer, so the screen does not keep the banner alive.
    if (on && view_ == 0) {
        std::weak_ptr<SimulatedAdmobBannerView> weak = weak_from_this();
        view_ = SimulatedAdScreen::AddView(SimulatedAdScreen::ViewKind::Banner, "Admob test banner", [weak] {
            auto self = weak.lock();
            if (!self || !self->hasAd_) return;
            SimulatedAdmobNetwork::Instance().Raise([self] {
                if (self->OnAdClicked) self->OnAdClicked();
            });
        });
    }
    // visible_ keeps what was asked for, while the screen shows the view only with an ad. Show
    // before the first load therefore leaves it hidden.
    if (view_ != 0) SimulatedAdScreen::SetViewVisible(view_, on && hasAd_);
}

void SimulatedAdmobBannerView::LoadAd() {
    if (destroyed_ || loading_) return;
    Request();
}

void SimulatedAdmobBannerView::Request() {
    loading_ = true;
    SimulatedAdmobNetwork& network = SimulatedAdmobNetwork::Instance();
    network.RecordLoad("Banner", adUnitId_);
    // Numbers the request so that Answer can drop a reply that is not for the latest one.
    const uint64_t generation = ++generation_;
    std::weak_ptr<SimulatedAdmobBannerView> weak = weak_from_this();
    network.schedule().After(network.settings().Unit(adUnitId_).loadLatencySeconds, [weak, generation] {
        if (auto self = weak.lock()) self->Answer(generation);
    });
}

void SimulatedAdmobBannerView::Answer(uint64_t generation) {
    if (destroyed_ || generation != generation_) return;
    loading_ = false;
    SimulatedAdmobNetwork& network = SimulatedAdmobNetwork::Instance();
    const SimulatedAdUnit& unit = network.settings().Unit(adUnitId_);
    auto self = shared_from_this();
    // A failed refresh leaves hasAd_ set, so the earlier ad stays up and refreshing goes on. If
    // the first load fails, no refresh is scheduled and the owner must call LoadAd again.
    if (unit.RollFill(network.random())) {
        hasAd_ = true;
        impressionCounted_ = false;
        // This also brings back a view that Hide had hidden.
        SetVisible(true);
        network.Raise([self] {
            if (self->OnBannerAdLoaded) self->OnBannerAdLoaded();
        });
    } else {
        const SimulatedAdError error{unit.errorCode, unit.errorMessage};
        network.Raise([self, error] {
            if (self->OnBannerAdLoadFailed) self->OnBannerAdLoadFailed(error);
        });
    }
    // A view that has shown an ad keeps refreshing by itself.
    if (hasAd_) {
        std::weak_ptr<SimulatedAdmobBannerView> weak = self;
        network.schedule().After(network.settings().viewRefreshSeconds, [weak] {
            // While loading, this refresh is skipped, because the answer under way schedules the
            // next one.
            if (auto v = weak.lock(); v && !v->destroyed_ && !v->loading_) v->Request();
        });
    }
}

void SimulatedAdmobBannerView::CheckImpression() {
    if (destroyed_ || !visible_ || !hasAd_ || impressionCounted_) return;
    impressionCounted_ = true;
    SimulatedAdmobNetwork& network = SimulatedAdmobNetwork::Instance();
    const SimulatedAdUnit& unit = network.settings().Unit(adUnitId_);
    const SimulatedAdValue value{unit.paidValueMicros, unit.currencyCode, 1};
    auto self = shared_from_this();
    network.Raise([self, value] {
        if (self->OnAdPaid) self->OnAdPaid(value);
    });
}

void SimulatedAdmobBannerView::Show() {
    if (!destroyed_) SetVisible(true);
}

void SimulatedAdmobBannerView::Hide() {
    if (!destroyed_) SetVisible(false);
}

void SimulatedAdmobBannerView::Destroy() {
    destroyed_ = true;
    visible_ = false;
    if (view_ != 0) SimulatedAdScreen::RemoveView(view_);
    // Clearing the token keeps the destructor from removing the view a second time.
    view_ = 0;
}

} // namespace Engine
