#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// The folder that holds the player's data (preferences, save slots, activated remote values).
// Chosen, first match wins:
//   1. SetPersistentDataPath (the --data-dir option),
//   2. the environment variable GAME_DATA_DIR (tests and scripted runs),
//   3. $XDG_DATA_HOME/physics-toys when XDG_DATA_HOME is an absolute path,
//   4. ~/.local/share/physics-toys.
// The folder is created on demand by PersistentDataPath(); the path has no trailing slash.
class DataPath {
public:
    static constexpr std::string_view kGameFolder = "physics-toys";
    static constexpr const char* kEnvironmentVariable = "GAME_DATA_DIR";

    // The folder, created when missing. Creation failures are logged once per path; the path is
    // returned anyway so that the caller's own file operation reports the error.
    static std::string PersistentDataPath();
    // The folder the rules above choose, without touching the disk.
    static std::string ResolvePersistentDataPath();
    // An empty path goes back to the environment and XDG rules.
    static void SetPersistentDataPath(std::string path);
    // Changes every time the chosen folder may have changed, so that stores that cache the
    // folder's contents know when to reload.
    static std::uint64_t Generation();
    // PersistentDataPath() + "/" + relative.
    static std::string Combine(std::string_view relative);
};

} // namespace Engine
