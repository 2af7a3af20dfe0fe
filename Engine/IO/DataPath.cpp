/*
 * Picks the player's data folder, creates it on demand and remembers the outcome. The choice is
 * worked out anew on each call from the override and the environment; the shared state holds the
 * override, the last folder made and the last one that failed. The mutex guards those strings,
 * while the generation counter is atomic and read without it.
 */
#include "Engine/IO/DataPath.h"

#include "Engine/Core/Debug.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

namespace Engine {
namespace {
struct PathState {
    std::mutex mutex;
    std::string overridePath;
    std::string lastCreated;
    std::string lastFailed;
    std::atomic<std::uint64_t> generation{1};
};
PathState& State() {
    static PathState s;
    return s;
}

// Keeps a lone "/" and leaves an empty path empty: "/data//" becomes "/data".
std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return ".";
}
} // namespace

std::string DataPath::ResolvePersistentDataPath() {
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        if (!s.overridePath.empty()) return s.overridePath;
    }
    if (const char* env = std::getenv(kEnvironmentVariable); env && *env) return StripTrailingSlashes(env);
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return StripTrailingSlashes(xdg) + "/" + std::string(kGameFolder);
    }
    return StripTrailingSlashes(HomeFolder()) + "/.local/share/" + std::string(kGameFolder);
}

std::string DataPath::PersistentDataPath() {
    // Must come before the lock below: the resolver takes the same mutex, which is not recursive.
    std::string path = ResolvePersistentDataPath();
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (path == s.lastCreated) return path;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec || !std::filesystem::is_directory(path, ec)) {
        // Repeated calls for the same failing path log only once.
        if (path != s.lastFailed) {
            s.lastFailed = path;
            Debug::LogError("cannot create the data folder " + path + ": " + (ec ? ec.message() : "not a folder"));
        }
        return path;
    }
    s.lastCreated = path;
    return path;
}

void DataPath::SetPersistentDataPath(std::string path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Stored before the counter rises, so a reader that sees the new generation also resolves the
    // new path. Clearing the two remembered paths makes the next call try the disk again and lets
    // it log again.
    s.overridePath = StripTrailingSlashes(std::move(path));
    s.lastCreated.clear();
    s.lastFailed.clear();
    s.generation.fetch_add(1);
}

std::uint64_t DataPath::Generation() { return State().generation.load(); }

std::string DataPath::Combine(std::string_view relative) {
    std::string out = PersistentDataPath();
    out += '/';
    out += relative;
    return out;
}

} // namespace Engine
