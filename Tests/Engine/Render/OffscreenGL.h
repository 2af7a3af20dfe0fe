#pragma once
#include <memory>

#include "Engine/Platform/Backend.h"

namespace EngineTest {

// An offscreen GL context for one test; `ok` is false when the machine cannot make one.
struct OffscreenGL {
    std::unique_ptr<Engine::Backend> backend;
    bool ok = false;
    OffscreenGL(int width, int height) : backend(Engine::Backend::Create(Engine::BackendKind::Offscreen)) {
        Engine::WindowSettings s;
        s.width = width;
        s.height = height;
        ok = backend->Init(s);
    }
    ~OffscreenGL() { backend->Shutdown(); }
};

} // namespace EngineTest

#define REQUIRE_OFFSCREEN_GL(gl) \
    if (!(gl).ok) GTEST_SKIP() << "no offscreen GL context on this machine (SDL offscreen driver with EGL)"
