#pragma once
#include <string_view>

namespace Engine {
class GameObject;
}

// Debug-log wrapper; the context, when given, is named in front of the message.
class Mylog {
public:
    static void Log(std::string_view mess);
    static void Log(std::string_view mess, std::string_view context);
    static void Log(std::string_view mess, const Engine::GameObject* context);
};
