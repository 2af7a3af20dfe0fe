/*
 * Connects a backend to the frame loop through two Runtime handlers, one reading input and one
 * drawing. Both work on a single static State, which Attach fills and from which Detach removes
 * the backend, script and handler keys. The backend pointer is borrowed, so Detach has to run
 * while that backend is still alive.
 */
#include "Engine/Platform/Presentation.h"

#include <memory>

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Debug.h"
#include "Engine/Input/Input.h"
#include "Engine/Input/ScriptedInputSource.h"
#include "Engine/Platform/Backend.h"
#include "Engine/Platform/PresentationSetup.h"
#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/UISampleScreen.h"
#include "Engine/UI/UISystem.h"

namespace Engine {
namespace {
struct State {
    Backend* backend = nullptr;
    PresentationOptions options;
    std::unique_ptr<ScriptedInputSource> script;
    HandlerKey inputKey{}, drawKey{};
    long long drawn = 0;
    bool sampleMade = false;
    bool screenshotWritten = false;
};
State& S() {
    static State s;
    return s;
}

void ReadInput() {
    State& s = S();
    if (s.options.sampleScreen && !s.sampleMade) {
        s.sampleMade = true;
        GameObject::Create("UISample")->AddComponent<UISampleScreen>();
    }
    Input::Update();
    EventSystem::Process();
}

void DrawFrame() {
    State& s = S();
    if (!s.backend || !s.backend->hasGraphics()) return;
    FrameRenderer::Render();
    ++s.drawn;
    // The count was raised just above, so 1 matches the first drawn frame. It matches once per
    // Attach, and a failed write is not tried again.
    if (!s.options.screenshotPath.empty() && s.drawn == s.options.screenshotFrame) {
        Texture2D frame(1, 1);
        if (s.backend->ReadPixels(frame) && frame.WritePNG(s.options.screenshotPath)) {
            s.screenshotWritten = true;
            Debug::Log("game: frame " + std::to_string(s.drawn) + " written to " + s.options.screenshotPath);
        } else {
            Debug::LogError("game: cannot write the frame to " + s.options.screenshotPath);
        }
    }
}
} // namespace

bool Presentation::Attach(Backend* backend, const PresentationOptions& options) {
    // Detaching first lets a second Attach replace the handlers instead of doubling them.
    Detach();
    // The script is read before anything is attached: a refused one leaves nothing behind that
    // points at the backend.
    std::unique_ptr<ScriptedInputSource> script;
    if (!options.scriptPath.empty()) {
        script = std::make_unique<ScriptedInputSource>();
        if (!script->LoadFile(options.scriptPath)) return false;
    }
    State& s = S();
    s.backend = backend;
    s.options = options;
    s.drawn = 0;
    s.sampleMade = false;
    s.screenshotWritten = false;
    RegisterPresentation();
    UISystem::InstallDrawing();
    if (script) {
        s.script = std::move(script);
        Input::SetSource(s.script.get());
    }
    // Attaching without a backend counts as headless: sound is silent and DrawFrame returns early.
    const bool headless = !backend || backend->kind() == BackendKind::Headless;
    AudioSystem::Init(options.silentAudio || headless);
    s.inputKey = Runtime::Get().onInputRead.Add([] { ReadInput(); });
    s.drawKey = Runtime::Get().onDraw.Add([] { DrawFrame(); });
    return true;
}

void Presentation::Detach() {
    State& s = S();
    if (s.inputKey.owner) Runtime::Get().onInputRead.Remove(s.inputKey);
    if (s.drawKey.owner) Runtime::Get().onDraw.Remove(s.drawKey);
    s.inputKey = s.drawKey = HandlerKey{};
    if (s.script) {
        // Input was given a raw pointer, so it lets go before the script is destroyed.
        Input::SetSource(nullptr);
        s.script.reset();
    }
    // GPU objects need the live context: call Detach before the backend's Shutdown, after which
    // hasGraphics() is false and this release is skipped.
    if (s.backend && s.backend->hasGraphics()) FrameRenderer::ReleaseGpu();
    s.backend = nullptr;
}

bool Presentation::screenshotWritten() { return S().screenshotWritten; }

} // namespace Engine
