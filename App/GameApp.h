#pragma once
#include <memory>

#include "App/AppOptions.h"

namespace Engine {
class Backend;
}

// One run of the game: picks the backend, loads the start scene and drives the frame loop.
class GameApp {
public:
    // Exit codes of Run.
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailed = 1;  // start-up failed or the screenshot was not written
    static constexpr int kExitBadInput = 2;  // a bad --script (as a bad option)

    explicit GameApp(AppOptions options);
    ~GameApp();
    int Run();

    // The scene loaded when none is named.
    static constexpr const char* kStartScene = "Sample";

private:
    // Sets exitCode_ and logs why when it returns nullptr.
    std::unique_ptr<Engine::Backend> CreateBackend();
    bool LoadStartScene();

    AppOptions options_;
    std::unique_ptr<Engine::Backend> backend_;
    int exitCode_ = kExitOk;
};
