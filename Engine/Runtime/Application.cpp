/*
 * Passes the game's quit request and quit query on to Runtime.
 */
#include "Engine/Runtime/Application.h"

#include "Engine/Runtime/Runtime.h"

namespace Engine {

void Application::Quit() { Runtime::Get().RequestQuit(); }
bool Application::isQuitting() { return Runtime::Get().quitRequested(); }

} // namespace Engine
