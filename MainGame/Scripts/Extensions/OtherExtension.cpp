/*
 * Builds copies of a colour with chosen channels replaced; the float overload converts to Color32
 * and then goes through the packed one.
 */
#include "MainGame/Scripts/Extensions/OtherExtension.h"

namespace OrvFramework {

namespace {
// The range is tested before the cast, which would otherwise turn 256 into 0 and -1 into 255.
uint8_t Pick(uint8_t old, int v) { return v >= 0 && v <= 255 ? static_cast<uint8_t>(v) : old; }
} // namespace

Engine::Color32 OtherExtension::ChangeMember(const Engine::Color32& origin, int r, int g, int b, int a) {
    return {Pick(origin.r, r), Pick(origin.g, g), Pick(origin.b, b), Pick(origin.a, a)};
}

Engine::Color32 OtherExtension::ChangeMember(const Engine::Color& origin, int r, int g, int b, int a) {
    return ChangeMember(origin.ToColor32(), r, g, b, a);
}

} // namespace OrvFramework
