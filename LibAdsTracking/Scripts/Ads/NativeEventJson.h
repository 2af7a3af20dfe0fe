#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace LibAds::NativeEventJson {

// The event text of a native module as a JSON object, or none with the parser's message (or
// "the event is no JSON object") in `error`.
inline std::optional<nlohmann::json> ParseObject(std::string_view json, std::string& error) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    if (!j.is_object()) {
        error = "the event is no JSON object";
        return std::nullopt;
    }
    return j;
}

// A text field; a missing one or one of another type reads as empty.
inline std::string Text(const nlohmann::json& obj, const char* name) {
    auto it = obj.find(name);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A number field: false when it is missing or no number.
inline bool Number(const nlohmann::json& obj, const char* name, double& out) {
    auto it = obj.find(name);
    if (it == obj.end() || !it->is_number()) return false;
    out = it->get<double>();
    return true;
}

} // namespace LibAds::NativeEventJson
