#pragma once
#include "Engine/Platform/Backend.h"

namespace Engine {

// No window and nothing drawn: the same frame loop on the virtual clock.
class HeadlessBackend : public Backend {
public:
    ~HeadlessBackend() override;
    BackendKind kind() const override { return BackendKind::Headless; }
    bool Init(const WindowSettings& settings) override;
    void Shutdown() override;
    bool hasGraphics() const override { return false; }
    bool PollEvents() override { return true; }
    void Present() override {}
};

} // namespace Engine
