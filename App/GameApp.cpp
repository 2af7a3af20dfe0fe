#include "App/GameApp.h"

#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/IO/DataPath.h"
#include "Engine/Physics3D/Physics3DSetup.h"
#include "Engine/Platform/Backend.h"
#include "Engine/Platform/Presentation.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/SceneAsset.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Services/PlatformDialogs.h"

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    Engine::PlatformDialogs::Uninstall();
    Engine::Presentation::Detach();
    if (backend_) backend_->Shutdown();
}

std::unique_ptr<Engine::Backend> GameApp::CreateBackend() {
    using Engine::Backend;
    using Engine::BackendKind;
    Engine::WindowSettings settings;
    if (options_.screenWidth > 0 && options_.screenHeight > 0) {
        settings.width = options_.screenWidth;
        settings.height = options_.screenHeight;
    }
    settings.fullScreen = options_.fullScreen;
    std::unique_ptr<Backend> chosen;
    if (!options_.screenshot.empty()) {
        // A frame to write: a real GL context with no display.
        chosen = Backend::Create(BackendKind::Offscreen);
        if (!chosen->Init(settings)) {
            Engine::Debug::LogError("game: no offscreen GL context for --screenshot");
            return nullptr;
        }
    } else if (!options_.headless) {
        auto windowed = Backend::Create(BackendKind::Windowed);
        if (windowed->Init(settings)) chosen = std::move(windowed);
        else Engine::Debug::LogWarning("game: no window available; running headless");
    }
    if (!chosen) {
        chosen = Backend::Create(BackendKind::Headless);
        if (!chosen->Init(settings)) return nullptr;
    }
    if (options_.dpi > 0) Engine::Screen::SetDpi(options_.dpi);
    if (options_.hasSafeArea) {
        const float* a = options_.safeArea;
        Engine::Screen::SetSafeArea(Engine::Rect(a[0], a[1], a[2], a[3]));
    }
    Engine::PresentationOptions presentation;
    presentation.screenshotPath = options_.screenshot;
    presentation.screenshotFrame = options_.frames > 0 ? options_.frames : 1;
    presentation.scriptPath = options_.script;
    presentation.sampleScreen = options_.sampleScreen;
    presentation.silentAudio = options_.silent;
    if (!Engine::Presentation::Attach(chosen.get(), presentation)) return nullptr;
    if (chosen->kind() == BackendKind::Windowed) Engine::Time::SetTargetFrameRate(90);
    return chosen;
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
    // The consent form and the review flow are dialogs where frames are drawn; headless runs
    // never wait for a click.
    Engine::PlatformDialogs::InstallFor(backend_.get());
    // Without a window nothing paces the frames: the clock is virtual and every frame is as long
    // as the target frame rate says.
    const bool virtualClock = !backend_->hasGraphics() || backend_->kind() != Engine::BackendKind::Windowed;
    Engine::Time::UseVirtualClock(virtualClock);

    Engine::RegisterPhysics3D();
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
