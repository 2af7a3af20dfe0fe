#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

// Typed key/value store for the player's settings, kept as one JSON file ("prefs.json") in the
// persistent data folder and loaded on first use.
//
// When it saves: every change is written through at once, atomically (temporary file, flush to
// disk, rename), so no preference is lost to a crash or an abrupt quit. Setting a key to the
// value it already holds writes nothing, which keeps sliders and per-start counters cheap.
// When a write fails, the value stays in memory, the error is logged, and the next change or
// Save() tries again; Save() is otherwise free.
//
// A key holds one kind of value; a Get of another kind gives the default. A corrupt file is
// logged as an error, kept aside as "prefs.json.corrupt" and read as empty; so is a file larger
// than kMaxFileBytes, and a change that would make the file larger stays in memory only.
class PlayerPrefs {
public:
    static constexpr std::string_view kFileName = "prefs.json";
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes pending changes (only after a failed write); true when the file is up to date.
    static bool Save();

    // Points the store at another file (tests use a temporary one) and drops what is loaded, so
    // that the file is read again on next use, as in a new run. An empty path goes back to the
    // data folder's file.
    static void SetFilePathForTesting(const std::string& path);
    // The file the store reads and writes.
    static std::string FilePath();
};

} // namespace Engine
