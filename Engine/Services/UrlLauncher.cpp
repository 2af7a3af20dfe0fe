#include "Engine/Services/UrlLauncher.h"

#include "Engine/Core/Debug.h"

namespace Engine {
namespace {
// One string shared by OpenURL and lastOpened, built on first use; the next OpenURL overwrites
// what an earlier lastOpened reference shows.
std::string& Last() {
    static std::string last;
    return last;
}
} // namespace

void UrlLauncher::OpenURL(std::string_view url) {
    Last() = std::string(url);
    Debug::Log("open url: " + Last());
}

const std::string& UrlLauncher::lastOpened() { return Last(); }

} // namespace Engine
