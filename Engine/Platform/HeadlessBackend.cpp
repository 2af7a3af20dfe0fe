/*
 * Sets the screen to the requested size and stays the current backend until Shutdown, which the
 * destructor repeats.
 */
#include "Engine/Platform/HeadlessBackend.h"

#include "Engine/Platform/Screen.h"

namespace Engine {

HeadlessBackend::~HeadlessBackend() { Shutdown(); }

bool HeadlessBackend::Init(const WindowSettings& settings) {
    Screen::SetSize(settings.width, settings.height);
    MakeCurrent();
    return true;
}

void HeadlessBackend::Shutdown() { ClearCurrent(); }

} // namespace Engine
