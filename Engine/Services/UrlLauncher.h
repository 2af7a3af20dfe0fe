#pragma once
#include <string>
#include <string_view>

namespace Engine {

// Opens a web address in the device's browser. A desktop run logs the address: no outside text
// ever reaches a shell.
class UrlLauncher {
public:
    static void OpenURL(std::string_view url);
    // The last address asked for (tests).
    static const std::string& lastOpened();
};

} // namespace Engine
