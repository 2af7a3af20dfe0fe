#pragma once
#include <string>
#include <string_view>

namespace Engine {

// Small typed key/value store for player settings, kept in one file in the persistent data
// folder. Loaded lazily on first use. Every change is written through at once (atomically), so
// a preference is never lost to a crash or an abrupt quit; Save() is kept for callers that
// want to be explicit and is cheap when nothing changed.
class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();

    // Points the store at another file (tests use a temporary one) and drops what is loaded;
    // the file is read again on next use. An empty path goes back to the data folder's file.
    static void SetFilePathForTesting(const std::string& path);
    static std::string FilePath();
};

} // namespace Engine
