/*
 * Keeps the ambient colour in one file-level variable shared by all callers, so a change lasts
 * until the next set or reset.
 */
#include "Engine/Render/RenderSettings.h"

namespace Engine {
namespace {
constexpr Color kDefaultAmbient{0.212f, 0.227f, 0.259f, 1.0f};
Color g_ambient = kDefaultAmbient;
} // namespace

const Color& RenderSettings::ambientLight() { return g_ambient; }
void RenderSettings::SetAmbientLight(const Color& c) { g_ambient = c; }
void RenderSettings::Reset() { g_ambient = kDefaultAmbient; }

} // namespace Engine
