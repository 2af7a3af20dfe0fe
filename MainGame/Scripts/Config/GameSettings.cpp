/*
 * Keeps the settings in one process-wide map that the first Get fills from the resource. A missing
 * key and a value that isn't text both read as empty, so {"a": 5} gives "" for "a".
 */
#include "MainGame/Scripts/Config/GameSettings.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "Engine/Core/Debug.h"
#include "MainGame/Scripts/Utils/UltilsFuntion.h"

namespace {
// The optional tells "not loaded yet" from "loaded but empty"; only the first makes Get read the
// resource.
std::optional<std::map<std::string, std::string, std::less<>>>& Loaded() {
    static std::optional<std::map<std::string, std::string, std::less<>>> values;
    return values;
}
} // namespace

void GameSettings::LoadFromJson(std::string_view json) {
    auto& values = Loaded();
    // Marks the settings as loaded before parsing, so a bad file is not read and logged again at
    // each Get.
    values.emplace();
    if (json.empty()) return;
    try {
        const auto doc = nlohmann::json::parse(json);
        if (!doc.is_object()) throw std::runtime_error("not an object");
        for (const auto& [key, value] : doc.items()) {
            if (value.is_string()) (*values)[key] = value.get<std::string>();
        }
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("GameSettings: cannot read settings: ") + e.what());
        values->clear();
    }
}

void GameSettings::Reset() { Loaded().reset(); }

std::string GameSettings::Get(std::string_view key) {
    if (!Loaded()) LoadFromJson(UltilsFuntion::LoadTextFile(std::string(kResourcePath)));
    const auto& values = *Loaded();
    const auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
}
