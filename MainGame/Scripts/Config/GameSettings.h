#pragma once
#include <string>
#include <string_view>

// Values that are settings rather than constants: ad-network identifiers and keys, the
// attribution token, store pages and server addresses. They are read once from the JSON text
// resource "Config/GameSettings" (an object of text values); a missing file or key reads empty.
class GameSettings {
public:
    static constexpr std::string_view kResourcePath = "Config/GameSettings";

    static std::string Get(std::string_view key);
    // Replaces the loaded settings (tests, or a run that supplies its own file). Malformed text
    // is logged and leaves no settings.
    static void LoadFromJson(std::string_view json);
    // Forgets what was loaded; the resource is read again on next use.
    static void Reset();
};
