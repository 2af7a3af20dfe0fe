#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "Engine/Services/SimulatedAdScreen.h"
#include "Engine/Services/SimulatedAdTypes.h"

namespace Engine {

// A banner view of the simulated "Admob" network at the bottom of the screen. Once an ad has
// loaded it refreshes itself; each loaded ad makes the view visible, as the network's views do.
// Events are raised on the network's worker thread.
class SimulatedAdmobBannerView : public std::enable_shared_from_this<SimulatedAdmobBannerView> {
public:
    SimulatedAdmobBannerView(std::string adUnitId, glm::ivec2 sizeDp);
    ~SimulatedAdmobBannerView();

    // Starts one request; a request under way makes this do nothing.
    void LoadAd();
    void Show();
    void Hide();
    void Destroy();

    std::function<void()> OnBannerAdLoaded;
    std::function<void(const SimulatedAdError&)> OnBannerAdLoadFailed;
    std::function<void(const SimulatedAdValue&)> OnAdPaid;
    std::function<void()> OnAdClicked;

    const std::string& adUnitId() const { return adUnitId_; }
    glm::ivec2 sizeDp() const { return sizeDp_; }
    bool IsVisible() const { return visible_; }
    bool hasAd() const { return hasAd_; }
    SimulatedAdScreen::Token screenView() const { return view_; }
    // Counts impressions: called by the network once per poll.
    void CheckImpression();

private:
    void Request();
    void Answer(uint64_t generation);
    void SetVisible(bool on);

    std::string adUnitId_;
    glm::ivec2 sizeDp_;
    SimulatedAdScreen::Token view_ = 0;
    bool visible_ = false;
    bool hasAd_ = false;
    bool loading_ = false;
    bool destroyed_ = false;
    bool impressionCounted_ = false;
    uint64_t generation_ = 0;
};

} // namespace Engine
