#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsLibFixture.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Services/AttributionService.h"
#include "Engine/Services/SimulatedAdScreen.h"
#include "Engine/Services/SimulatedAdmobNetwork.h"
#include "Engine/Services/SimulatedApplovinNetwork.h"
#include "LibAdsTracking/Scripts/Ads/Admob.h"
#include "LibAdsTracking/Scripts/Ads/AdmobBannerStream.h"
#include "LibAdsTracking/Scripts/Ads/AdmobFullscreenStream.h"
#include "LibAdsTracking/Scripts/Ads/Applovin.h"
#include "LibAdsTracking/Scripts/Ads/MaxBannerStream.h"
#include "LibAdsTracking/Scripts/Ads/MaxFullscreenStream.h"
#include "LibAdsTracking/Scripts/Ads/MaxMrecStream.h"
#include "LibAdsTracking/Scripts/Utils/MainThreadQueue.h"

// The ads library on its real adapters over the two simulated networks. Both networks start
// after 0.5 s and fill every request after 0.5 s unless a test says otherwise.
class AdNetworkFixture : public AdsLibFixture {
protected:
    void SetUp() override {
        AdsLibFixture::SetUp();
        Engine::Screen::Reset();
        Engine::AttributionService::UseMemorySinkForTesting(true);
        LibAds::Admob::Register();
        LibAds::Applovin::Register();
        admobSettings.initDelaySeconds = 0.5;
        admobSettings.defaultUnit.loadLatencySeconds = 0.5;
        applovinSettings = admobSettings;
        ApplySettings();
    }

    void TearDown() override {
        LibAds::MainThreadQueue::Poll();
        AdsLibFixture::TearDown();
        Engine::SimulatedAdmobNetwork::Instance().ResetForTesting(Engine::SimulatedNetworkSettings{});
        Engine::SimulatedApplovinNetwork::Instance().ResetForTesting(Engine::SimulatedNetworkSettings{});
        Engine::SimulatedAdScreen::ResetForTesting();
        LibAds::AdmobFullscreenStream::SetClock(nullptr);
        LibAds::AdsLibVariables::causeLeaveGame = LibAds::CauseLeaveGame::None;
        Engine::AttributionService::UseMemorySinkForTesting(false);
        Engine::Screen::Reset();
    }

    // Hands the settings to the networks (before the engine starts them).
    void ApplySettings() {
        Engine::SimulatedAdmobNetwork::Instance().ResetForTesting(admobSettings);
        Engine::SimulatedApplovinNetwork::Instance().ResetForTesting(applovinSettings);
    }

    static Engine::SimulatedAdmobNetwork& AdmobNet() { return Engine::SimulatedAdmobNetwork::Instance(); }
    static Engine::SimulatedApplovinNetwork& MaxNet() { return Engine::SimulatedApplovinNetwork::Instance(); }

    // Loads recorded by the Admob network for one format ("Banner", "Interstitial", ...).
    static std::vector<double> AdmobLoadTimes(const std::string& format) {
        std::vector<double> times;
        for (const auto& l : AdmobNet().loads()) {
            if (l.format == format) times.push_back(l.time);
        }
        return times;
    }

    // Position of the first log line containing `text`, or -1.
    int LogIndex(const std::string& text) const {
        const auto lines = log.Texts();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    }

    Engine::SimulatedNetworkSettings admobSettings;
    Engine::SimulatedNetworkSettings applovinSettings;
};
