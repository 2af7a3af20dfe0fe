#include "App/GameApp.h"

#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/IO/DataPath.h"
#include "Engine/IO/FileIO.h"
#include "Engine/Physics3D/Physics3DSetup.h"
#include "Engine/Terrain/TerrainSetup.h"
#include "Engine/Platform/Backend.h"
#include "Engine/Platform/Presentation.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/SceneAsset.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Services/PlatformDialogs.h"

namespace {
// Deactivates every object before any is destroyed, so that each component's OnDisable runs
// while everything it may call (the ads library, the sound, the managers) still stands: the
// scene's objects first, then those kept across scenes (the services), each last root first.
void DisableAllObjects() {
    using Engine::SceneManager;
    for (Engine::Scene* scene : {SceneManager::GetActiveScene(), SceneManager::GetPersistentScene()}) {
        if (!scene) continue;
        const auto& roots = scene->GetRootGameObjects();
        std::vector<Engine::ObjectRef<Engine::GameObject>> order(roots.rbegin(), roots.rend());
        for (auto& root : order) {
            if (Engine::GameObject* go = root.Get()) go->SetActive(false);
        }
    }
}
} // namespace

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
    exitCode_ = kExitFailed;
    // A frame to write gets a real GL context with no display; a plain run gets a window and
    // stops when there is no display to put it on.
    const BackendKind kind = !options_.screenshot.empty() ? BackendKind::Offscreen
                             : options_.headless          ? BackendKind::Headless
                                                          : BackendKind::Windowed;
    std::unique_ptr<Backend> chosen = Backend::Create(kind);
    if (!chosen->Init(settings)) {
        const std::string& why = chosen->initFailure();
        if (kind == BackendKind::Offscreen) {
            Engine::Debug::LogError("game: no offscreen GL context for --screenshot: " + why);
        } else if (kind == BackendKind::Windowed) {
            Engine::Debug::LogError("game: cannot open a window: " + why +
                                    "; run with --headless, or under a virtual display (xvfb-run scripts/play)");
        } else {
            Engine::Debug::LogError("game: no backend could start: " + why);
        }
        return nullptr;
    }
    Engine::Screen::SetDpi(options_.dpi > 0 ? options_.dpi : Engine::Screen::PhoneDpi(Engine::Screen::width(), Engine::Screen::height()));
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
    // Only the input script can be refused here; its reader has said why.
    if (!Engine::Presentation::Attach(chosen.get(), presentation)) {
        exitCode_ = kExitBadInput;
        return nullptr;
    }
    if (chosen->kind() == BackendKind::Windowed) Engine::Time::SetTargetFrameRate(90);
    exitCode_ = kExitOk;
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
    // Writes that a crash stopped before their rename leave temporaries; nothing reads them.
    Engine::FileIO::RemoveStaleTemporaries(Engine::DataPath::PersistentDataPath());
    Engine::Random::InitState(options_.seed);

    backend_ = CreateBackend();
    if (!backend_) return exitCode_;
    // The consent form and the review flow are dialogs where frames are drawn; headless runs
    // never wait for a click.
    Engine::PlatformDialogs::InstallFor(backend_.get());
    // Without a window nothing paces the frames: the clock is virtual and every frame is as long
    // as the target frame rate says.
    const bool virtualClock = !backend_->hasGraphics() || backend_->kind() != Engine::BackendKind::Windowed;
    Engine::Time::UseVirtualClock(virtualClock);

    Engine::RegisterPhysics3D();
    Engine::RegisterTerrain();
    if (!LoadStartScene()) return kExitFailed;

    Engine::Runtime& runtime = Engine::Runtime::Get();
    long long ran = 0;
    while (options_.frames < 0 || ran < options_.frames) {
        if (!backend_->PollEvents()) break;
        if (virtualClock) {
            const int fps = Engine::Time::targetFrameRate();
            runtime.Step(1.0 / (fps > 0 ? fps : 60));
        } else {
            runtime.StepRealtime();
        }
        backend_->Present();
        ++ran;
        if (runtime.quitRequested()) break;
    }
    DisableAllObjects();
    runtime.Reset();
    Engine::Debug::Log("game: stopped after " + std::to_string(ran) + " frames");
    if (!options_.screenshot.empty() && !Engine::Presentation::screenshotWritten()) {
        // The presentation has logged a write that failed; a run that ended first says so here.
        if (ran < options_.frames) {
            Engine::Debug::LogError("game: " + options_.screenshot + " not written: the game quit after " +
                                    std::to_string(ran) + " of " + std::to_string(options_.frames) + " frames");
        }
        return kExitFailed;
    }
    return kExitOk;
}
