/*
 * Keeps the display's properties in one static State, written by backends and settings and read
 * through the getters. A change of size raises a version number, which lets users of the size
 * notice it by comparing one integer.
 */
#include "Engine/Platform/Screen.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "Engine/Platform/Backend.h"

namespace Engine {
namespace {
struct State {
    int width = 1080, height = 2520;
    float dpi = 440.0f;
    bool hasSafeArea = false;
    Rect safeArea;
    bool fullScreen = false;
    int version = 0;
    int sleepTimeout = Screen::kSystemSetting;
};
State& S() {
    static State s;
    return s;
}
} // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
Rect Screen::safeArea() {
    const State& s = S();
    if (!s.hasSafeArea) return Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
    return s.safeArea;
}
bool Screen::fullScreen() { return S().fullScreen; }
void Screen::SetFullScreen(bool on) {
    if (Backend* b = Backend::current(); b && b->kind() == BackendKind::Windowed) return;
    S().fullScreen = on;
}
void Screen::ReportFullScreen(bool on) { S().fullScreen = on; }
void Screen::SetSize(int width, int height) {
    State& s = S();
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Compared after clamping, so a size of 0x0 reported twice counts as 1x1 and raises the
    // version at most once.
    if (width != s.width || height != s.height) ++s.version;
    s.width = width;
    s.height = height;
}
void Screen::SetDpi(float dpi) { S().dpi = dpi > 0 ? dpi : 96.0f; }
// A 450x1050 window gives 450 * 160 / 393, about 183 dpi; the inner max keeps the result above
// zero.
float Screen::PhoneDpi(int widthPixels, int heightPixels) {
    return static_cast<float>(std::max(std::min(widthPixels, heightPixels), 1)) * 160.0f / kPhoneWidthDp;
}
void Screen::SetSafeArea(const Rect& area) {
    S().hasSafeArea = true;
    S().safeArea = area;
}
void Screen::ClearSafeArea() { S().hasSafeArea = false; }
void Screen::Reset() {
    // The version goes on rising across a reset, so a remembered number cannot match by accident.
    const int v = S().version + 1;
    S() = State{};
    S().version = v;
}
int Screen::sizeVersion() { return S().version; }

int Screen::sleepTimeout() { return S().sleepTimeout; }
void Screen::SetSleepTimeout(int seconds) {
    S().sleepTimeout = seconds;
    // Without SDL video the value is only stored.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (seconds == kNeverSleep) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }
}

} // namespace Engine
