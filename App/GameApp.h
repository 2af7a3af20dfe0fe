#pragma once
#include <memory>

#include "App/AppOptions.h"

namespace Engine {
class Backend;
}

// One run of the game: picks the backend, loads the start scene and drives the frame loop.
class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    // The process exit code: 0 after the asked frames or a quit, 1 when start-up fails.
    int Run();

    // The scene loaded when none is named.
    static constexpr const char* kStartScene = "Sample";

private:
    std::unique_ptr<Engine::Backend> CreateBackend();
    bool LoadStartScene();

    AppOptions options_;
    std::unique_ptr<Engine::Backend> backend_;
};
