#include "LibAdsTracking/Scripts/Utils/UltilsFuntion.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

namespace LibAds {
namespace {

std::mutex& LoaderMutex() {
    static std::mutex m;
    return m;
}
UltilsFuntion::TextLoader& TestLoader() {
    static UltilsFuntion::TextLoader loader;
    return loader;
}

std::string ResourceRoot() {
    const char* env = std::getenv("GAME_RESOURCES_DIR");
    return env && *env ? std::string(env) : std::string("Resources");
}

std::optional<std::string> ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A text resource is addressed without its extension, like every resource of the game.
std::optional<std::string> LoadFromResources(std::string_view path) {
    if (path.empty() || path.find("..") != std::string_view::npos) return std::nullopt;
    const std::string base = ResourceRoot() + "/" + std::string(path);
    for (const char* ext : {".json", ".csv", ".txt", ".bytes", ""}) {
        if (auto text = ReadFile(base + ext)) return text;
    }
    return std::nullopt;
}

} // namespace

std::string UltilsFuntion::LoadTextFile(std::string_view path) {
    TextLoader loader;
    {
        std::lock_guard lock(LoaderMutex());
        loader = TestLoader();
    }
    auto text = loader ? loader(path) : LoadFromResources(path);
    return text ? std::move(*text) : std::string();
}

void UltilsFuntion::SetTextLoaderForTesting(TextLoader loader) {
    std::lock_guard lock(LoaderMutex());
    TestLoader() = std::move(loader);
}

} // namespace LibAds
