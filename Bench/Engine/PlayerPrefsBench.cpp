#include "Engine/Prefs/PlayerPrefs.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

// What one changed preference costs with the write-through policy (whole file rewritten,
// flushed to the disk and renamed), on a store of a few dozen keys like the game's.
void BM_PlayerPrefsSetChangedInt(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    Engine::PlayerPrefs::SetFilePathForTesting(folder + "/prefs.json");
    for (int i = 0; i < 30; ++i) Engine::PlayerPrefs::SetInt("key" + std::to_string(i), i);
    int value = 0;
    for (auto _ : state) Engine::PlayerPrefs::SetInt("BrushSize", ++value);
    Engine::PlayerPrefs::SetFilePathForTesting("");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PlayerPrefsSetChangedInt)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_PlayerPrefsGetInt(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    Engine::PlayerPrefs::SetFilePathForTesting(folder + "/prefs.json");
    Engine::PlayerPrefs::SetInt("BrushSize", 3);
    for (auto _ : state) benchmark::DoNotOptimize(Engine::PlayerPrefs::GetInt("BrushSize", 3));
    Engine::PlayerPrefs::SetFilePathForTesting("");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PlayerPrefsGetInt);

} // namespace
