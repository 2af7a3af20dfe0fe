/*
 * Every overload ends in the engine's debug log; a null context object falls back to the plain
 * message, so callers need not check it first.
 */
#include "MainGame/Scripts/Utils/Mylog.h"

#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Scene/GameObject.h"

void Mylog::Log(std::string_view mess) { Engine::Debug::Log(mess); }

void Mylog::Log(std::string_view mess, std::string_view context) {
    Engine::Debug::Log("[" + std::string(context) + "] " + std::string(mess));
}

void Mylog::Log(std::string_view mess, const Engine::GameObject* context) {
    if (!context) {
        Log(mess);
        return;
    }
    Log(mess, std::string_view(context->name()));
}
