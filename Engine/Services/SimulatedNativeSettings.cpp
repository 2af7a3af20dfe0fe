/*
 * Reads one module's entry of the ad-network JSON into a settings value in two passes over the
 * same text. SimulatedNetworkSettings::FromJson takes the shared part first, then the native-only
 * fields are read from a second parse. FromJson throws on bad input; Load turns a throw into a
 * logged error and plain defaults.
 */
#include "Engine/Services/SimulatedNativeSettings.h"

#include <cmath>
#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/IO/JsonRead.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TextAsset.h"

namespace Engine {

SimulatedNativeSettings SimulatedNativeSettings::FromJson(std::string_view json, std::string_view module) {
    // Runs on the raw text, so a document that nests too deep is refused before either parse
    // starts.
    if (JsonRead::TooDeepAt(json) != std::string_view::npos) throw std::runtime_error("ad network settings nest too deep");
    SimulatedNativeSettings s;
    s.network = SimulatedNetworkSettings::FromJson(json, module);
    const auto doc = nlohmann::json::parse(json.begin(), json.end());
    auto it = doc.find(std::string(module));
    if (it == doc.end() || it->is_null()) return s;
    // The network read above has already thrown for an entry that is not an object, so member
    // lookups on j hold from here on.
    const nlohmann::json& j = *it;
    if (auto m = j.find("missingClasses"); m != j.end() && !m->is_null()) {
        if (!m->is_array()) throw std::runtime_error("missingClasses must be a list of Java class names");
        for (const auto& name : *m) {
            if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
                throw std::runtime_error("missingClasses must hold non-empty Java class names");
            }
            s.missingClasses.insert(name.get<std::string>());
        }
    }
    s.duplicateShare = JsonRead::Member<float>(j, "duplicateShare", s.duplicateShare);
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
    if (!(s.duplicateShare >= 0.0f && s.duplicateShare <= 1.0f)) {
        throw std::runtime_error("duplicateShare must be between 0 and 1");
    }
    s.showCallsThrow = JsonRead::Member<bool>(j, "showCallsThrow", s.showCallsThrow);
    s.poolBroken = JsonRead::Member<bool>(j, "poolBroken", s.poolBroken);
    // Presence is tested first so that an explicit 0 is stored, while an absent or null density
    // leaves the optional empty.
    if (auto d = j.find("density"); d != j.end() && !d->is_null()) {
        const float density = JsonRead::Member<float>(j, "density", 0.0f);
        if (!std::isfinite(density) || density < 0.0f || density > 100.0f) {
            throw std::runtime_error("density must be between 0 and 100 pixels per dp");
        }
        s.density = density;
    }
    return s;
}

SimulatedNativeSettings SimulatedNativeSettings::Load(std::string_view module) {
    const auto asset = Resources::Load<TextAsset>(SimulatedNetworkSettings::Resource);
    if (!asset) return {};
    try {
        return FromJson(asset->text, module);
    } catch (const std::exception& e) {
        // One bad field drops the whole result, including the network part that had already been
        // read.
        Debug::LogError(std::string("[SimulatedNativeAds] Resources/Config/ad_networks.json unreadable, ") +
                        std::string(module) + " defaults kept: " + e.what());
        return {};
    }
}

} // namespace Engine
