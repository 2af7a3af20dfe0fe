#pragma once
#include "Engine/Render/Color.h"

namespace OrvFramework {

class OtherExtension {
public:
    // A copy in which each channel whose new value lies in 0..255 takes it; the others keep the
    // origin's (pass -1 to keep a channel).
    static Engine::Color32 ChangeMember(const Engine::Color32& origin, int r, int g, int b, int a);
    // The float colour is packed first; the result is packed.
    static Engine::Color32 ChangeMember(const Engine::Color& origin, int r, int g, int b, int a);
};

} // namespace OrvFramework
