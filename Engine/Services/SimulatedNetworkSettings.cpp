/*
 * Builds the settings of one simulated network from its entry in a shared JSON document. Values
 * fall back in layers: built-in defaults, then "defaultUnit", then the unit's own entry. Unit and
 * Edit apply the same fallback later for ids that the document does not list.
 */
#include "Engine/Services/SimulatedNetworkSettings.h"

#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/IO/JsonRead.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TextAsset.h"

namespace Engine {
namespace {

// The current value of out is the fallback, so an absent key leaves the field as it was.
template <class T>
void Take(const nlohmann::json& j, const char* key, T& out) {
    out = Engine::JsonRead::Member<T>(j, key, out);
}

// Takes u by value: the caller passes the defaults and gets back a changed copy. If the defaults
// hold fillRatio 0.5 and the entry sets only errorCode, the result keeps 0.5.
SimulatedAdUnit ReadUnit(const nlohmann::json& j, SimulatedAdUnit u) {
    if (!j.is_object()) throw std::runtime_error("an ad unit must be a JSON object");
    Take(j, "fillRatio", u.fillRatio);
    Take(j, "loadLatencySeconds", u.loadLatencySeconds);
    Take(j, "errorMessage", u.errorMessage);
    Take(j, "errorCode", u.errorCode);
    Take(j, "nullAd", u.nullAd);
    Take(j, "showFails", u.showFails);
    Take(j, "showErrorMessage", u.showErrorMessage);
    Take(j, "countdownSeconds", u.countdownSeconds);
    Take(j, "rewardAmount", u.rewardAmount);
    Take(j, "rewardType", u.rewardType);
    Take(j, "paidValueMicros", u.paidValueMicros);
    Take(j, "currencyCode", u.currencyCode);
    Take(j, "revenue", u.revenue);
    Take(j, "networkName", u.networkName);
    Take(j, "expirySeconds", u.expirySeconds);
    if (u.loadLatencySeconds < 0) u.loadLatencySeconds = 0;
    if (u.countdownSeconds < 0) u.countdownSeconds = 0;
    // The negated test sends NaN to 0 along with zero and negative values.
    if (!(u.expirySeconds > 0)) u.expirySeconds = 0;
    return u;
}

} // namespace

// An unknown id gets a reference to defaultUnit itself and adds no entry, so later edits of
// defaultUnit show through it.
const SimulatedAdUnit& SimulatedNetworkSettings::Unit(const std::string& adUnitId) const {
    auto it = units.find(adUnitId);
    return it == units.end() ? defaultUnit : it->second;
}

// Copies defaultUnit only when the id is new; after that the entry no longer follows changes to
// defaultUnit. The reference stays valid while other units are added, since map nodes do not move.
SimulatedAdUnit& SimulatedNetworkSettings::Edit(const std::string& adUnitId) {
    return units.try_emplace(adUnitId, defaultUnit).first->second;
}

SimulatedNetworkSettings SimulatedNetworkSettings::FromJson(std::string_view json, std::string_view network) {
    const auto doc = nlohmann::json::parse(json.begin(), json.end());
    if (!doc.is_object()) throw std::runtime_error("ad network settings must be a JSON object");
    SimulatedNetworkSettings s;
    auto it = doc.find(std::string(network));
    if (it == doc.end() || it->is_null()) return s;
    const nlohmann::json& j = *it;
    if (!j.is_object()) throw std::runtime_error("settings of " + std::string(network) + " must be a JSON object");
    Take(j, "seed", s.seed);
    Take(j, "initDelaySeconds", s.initDelaySeconds);
    Take(j, "initNeverCompletes", s.initNeverCompletes);
    Take(j, "viewRefreshSeconds", s.viewRefreshSeconds);
    Take(j, "sdkAutoRetries", s.sdkAutoRetries);
    if (s.initDelaySeconds < 0) s.initDelaySeconds = 0;
    if (s.sdkAutoRetries < 0) s.sdkAutoRetries = 0;
    // Must come before the units, wherever it stands in the document, because each unit below
    // starts from a copy of it.
    if (auto d = j.find("defaultUnit"); d != j.end() && !d->is_null()) s.defaultUnit = ReadUnit(*d, s.defaultUnit);
    if (auto u = j.find("units"); u != j.end() && !u->is_null()) {
        if (!u->is_object()) throw std::runtime_error("units must be a JSON object keyed by ad unit id");
        for (auto e = u->begin(); e != u->end(); ++e) s.units[e.key()] = ReadUnit(e.value(), s.defaultUnit);
    }
    return s;
}

SimulatedNetworkSettings SimulatedNetworkSettings::Load(std::string_view network) {
    const auto asset = Resources::Load<TextAsset>(Resource);
    if (!asset) return {};
    try {
        return FromJson(asset->text, network);
    } catch (const std::exception& e) {
        // A failure in any field or unit discards everything read so far for this network.
        Debug::LogError(std::string("[SimulatedAds] Resources/Config/ad_networks.json unreadable, defaults kept: ") + e.what());
        return {};
    }
}

} // namespace Engine
