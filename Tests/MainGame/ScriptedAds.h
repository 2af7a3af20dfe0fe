#pragma once
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "MainGame/Scripts/Manager/AdsFront.h"

// An ads library whose answers a test sets: which placements are ready and which can show.
// Every call is written to `calls` ("show:bannerAll", "hide:mrecAll", "align:mrecAll:7").
class ScriptedAds : public AdsFront {
public:
    std::map<std::string, bool> ready;
    // Placements whose show succeeds; by default a ready placement shows.
    std::map<std::string, bool> canShow;
    // Placements whose shown ad stays open until CloseOpenAds (the player closing it).
    std::map<std::string, bool> staysOpen;
    std::vector<std::function<void()>> openAds;
    // While set, rewards of shown ads wait in `heldRewards` until `DeliverHeldRewards`.
    bool holdRewards = false;
    std::vector<std::function<void()>> heldRewards;
    std::vector<std::string> calls;
    bool splashFinished = false;
    bool started = false;
    int attRequests = 0;
    int consentShows = 0;
    float bannerHeight = 0;
    Engine::Event<> splashEvent;

    void StartLibrary() override { started = true; }
    bool ShowAds(const std::string& placement, std::function<void()> onClosed, std::function<void()> onRewarded,
                 bool) override {
        calls.push_back("show:" + placement);
        auto it = canShow.find(placement);
        const bool shown = it != canShow.end() ? it->second : IsReady(placement);
        if (shown && onRewarded) {
            if (holdRewards) {
                heldRewards.push_back(std::move(onRewarded));
            } else {
                onRewarded();
            }
        }
        if (shown && staysOpen[placement]) openAds.push_back(std::move(onClosed));
        else if (onClosed) onClosed();
        return shown;
    }
    void HideAds(const std::string& placement) override { calls.push_back("hide:" + placement); }
    bool IsAdsReady(const std::string& placement) override { return IsReady(placement); }
    float GetBannerHeight() override { return bannerHeight; }
    void SetMrecPosition(const std::string& placement, LibAds::AdViewAlign align) override {
        calls.push_back("align:" + placement + ":" + std::to_string(static_cast<int>(align)));
    }
    void ShowConsentForm() override { ++consentShows; }
    void RequestATTIOS() override { ++attRequests; }
    bool IsSplashFinished() override { return splashFinished; }
    Engine::Event<>& OnSplashFinished() override { return splashEvent; }

    void CloseOpenAds() {
        auto closing = std::move(openAds);
        openAds.clear();
        for (auto& onClosed : closing) {
            if (onClosed) onClosed();
        }
    }
    void FinishSplash() {
        splashFinished = true;
        splashEvent();
    }
    void DeliverHeldRewards() {
        auto held = std::move(heldRewards);
        heldRewards.clear();
        for (auto& reward : held) reward();
    }
    bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
    // The calls made for one placement, in order.
    std::vector<std::string> CallsFor(const std::string& placement) const {
        std::vector<std::string> out;
        for (const auto& c : calls) {
            if (c.size() > placement.size() && c.compare(c.size() - placement.size(), placement.size(), placement) == 0) {
                out.push_back(c);
            }
        }
        return out;
    }

private:
    bool IsReady(const std::string& placement) const {
        auto it = ready.find(placement);
        return it != ready.end() && it->second;
    }
};
