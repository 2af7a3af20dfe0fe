#pragma once
#include <filesystem>
#include <string>

// A resource folder of one test: the game's resources linked in, the two city map folders its
// own and empty, so that what the map editor writes never reaches the source tree.
inline std::string MakeEditorResourceFolder(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(fs::path(GAME_SOURCE_DIR) / "Resources")) {
        const fs::path name = entry.path().filename();
        if (name == "MapDataGround" || name == "MapDataObject") continue;
        fs::create_symlink(entry.path(), dir / name);
    }
    fs::create_directories(dir / "MapDataGround");
    fs::create_directories(dir / "MapDataObject");
    return dir.string();
}
