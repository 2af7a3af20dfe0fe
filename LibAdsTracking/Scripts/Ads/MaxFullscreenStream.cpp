/*
 * Gives the waterfall its three operations on a single id: load, readiness and show. Each first
 * translates the loader's format into the network's; a format without a counterpart loads and
 * shows nothing and is never ready.
 */
#include "LibAdsTracking/Scripts/Ads/MaxFullscreenStream.h"

#include <optional>

#include "Engine/Services/SimulatedApplovinNetwork.h"

namespace LibAds {
namespace {
std::optional<Engine::SimulatedAdFormat> NetworkFormat(AdsFormat f) {
    switch (f) {
        case AdsFormat::AppOpen: return Engine::SimulatedAdFormat::AppOpen;
        case AdsFormat::Inter: return Engine::SimulatedAdFormat::Interstitial;
        case AdsFormat::Reward: return Engine::SimulatedAdFormat::Rewarded;
        default: return std::nullopt;
    }
}
} // namespace

void MaxFullscreenStream::LoadId(const std::string& adUnitId) {
    const auto format = NetworkFormat(Format);
    if (!format) return;
    auto& network = Engine::SimulatedApplovinNetwork::Instance();
    // In a waterfall a failure must reach the loader so that it moves on to the next id.
    if (AdUnitIds.size() >= 2) network.SetAdUnitExtraParameter(*format, adUnitId, DisableAutoRetriesKey, "true");
    // Comes after the parameter, so that this very request already runs without the network's own
    // retries.
    network.LoadAd(*format, adUnitId);
}

// Readiness is asked of the network each time, so no flag here can go stale.
bool MaxFullscreenStream::IsIdReady(const std::string& adUnitId) {
    const auto format = NetworkFormat(Format);
    return format && Engine::SimulatedApplovinNetwork::Instance().IsAdReady(*format, adUnitId);
}

void MaxFullscreenStream::ShowId(const std::string& adUnitId) {
    if (const auto format = NetworkFormat(Format)) Engine::SimulatedApplovinNetwork::Instance().ShowAd(*format, adUnitId);
}

} // namespace LibAds
