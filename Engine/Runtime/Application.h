#pragma once

namespace Engine {

// The running application as the game sees it.
class Application {
public:
    // Ends the frame loop after the current frame.
    static void Quit();
    static bool isQuitting();
};

} // namespace Engine
