#include "App/GameApp.h"

#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/IO/DataPath.h"
#include "Engine/Platform/Backend.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/SceneAsset.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneManager.h"

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    if (backend_) backend_->Shutdown();
}

std::unique_ptr<Engine::Backend> GameApp::CreateBackend() {
    using Engine::Backend;
    using Engine::BackendKind;
    Engine::WindowSettings settings;
    if (!options_.headless) {
        auto windowed = Backend::Create(BackendKind::Windowed);
        if (windowed->Init(settings)) return windowed;
        Engine::Debug::LogWarning("game: no window available; running headless");
    }
    auto headless = Backend::Create(BackendKind::Headless);
    if (!headless->Init(settings)) return nullptr;
    return headless;
}

bool GameApp::LoadStartScene() {
    using Engine::SceneManager;
    if (!options_.scene.empty()) return SceneManager::LoadScene(options_.scene);
    if (!Engine::Resources::Resolve<Engine::SceneAsset>(std::string("Scenes/") + kStartScene).empty()) {
        return SceneManager::LoadScene(kStartScene);
    }
    SceneManager::CreateEmptyScene("Empty");
    return true;
}

int GameApp::Run() {
    if (!options_.dataDir.empty()) Engine::DataPath::SetPersistentDataPath(options_.dataDir);
    Engine::Random::InitState(options_.seed);

    backend_ = CreateBackend();
    if (!backend_) {
        Engine::Debug::LogError("game: no backend could start");
        return 1;
    }
    // Without a window nothing paces the frames: the clock is virtual and every frame is as long
    // as the target frame rate says.
    const bool virtualClock = !backend_->hasGraphics() || backend_->kind() != Engine::BackendKind::Windowed;
    Engine::Time::UseVirtualClock(virtualClock);

    if (!LoadStartScene()) return 1;

    Engine::Runtime& runtime = Engine::Runtime::Get();
    for (long long frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) {
        if (!backend_->PollEvents()) break;
        if (virtualClock) {
            const int fps = Engine::Time::targetFrameRate();
            runtime.Step(1.0 / (fps > 0 ? fps : 60));
        } else {
            runtime.StepRealtime();
        }
        backend_->Present();
        if (runtime.quitRequested()) break;
    }
    runtime.Reset();
    Engine::Debug::Log("game: stopped after " + std::to_string(options_.frames < 0 ? -1 : options_.frames) + " frames");
    return 0;
}
