#pragma once
// Helpers shared by the fuzz targets: quiet logs, a scratch folder for the readers that read
// files, and the keys of a JSON object for the typed reads that follow a load.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Core/Debug.h"

namespace Fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Thousands of refusals a second would flood the terminal; the readers still format them.
inline void QuietLogs() {
    Engine::Debug::SetEchoToStderr(false);
}

// A fresh folder for this process (in memory where the system has one), removed at exit.
inline std::string ScratchFolder() {
    struct Folder {
        std::string path;
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder{[] {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                                : std::filesystem::temp_directory_path();
        std::string pattern = (base / "game-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern;
    }()};
    return folder.path;
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
}

// The keys of the input when it is a JSON object (at most `limit`), for reads after a load.
inline std::vector<std::string> ObjectKeys(std::string_view text, size_t limit = 32) {
    std::vector<std::string> keys;
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return keys;
    for (const auto& [key, value] : doc.items()) {
        if (keys.size() == limit) break;
        keys.push_back(key);
    }
    return keys;
}

} // namespace Fuzz
