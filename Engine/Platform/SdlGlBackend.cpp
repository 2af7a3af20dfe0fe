/*
 * Runs SDL2 video with an OpenGL context behind the Backend interface, in a visible window or on
 * SDL's offscreen driver. Init brings up the video subsystem, window and context in that order and
 * undoes the earlier steps when a later one fails; Shutdown takes them down in reverse. In each
 * frame PollEvents turns SDL events into InputEvents, and Present swaps the drawn frame and paces
 * the loop. The stored geometry ties these together: it converts pointer positions to pixels and
 * gives Screen its size, so it has to be refreshed whenever the window changes.
 */
#include "Engine/Platform/SdlGlBackend.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/Input.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/Graphics.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Services/ApplicationFocus.h"

namespace Engine {
namespace {
// A variable that is set but empty counts as missing.
bool HasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Whether SDL_VIDEODRIVER names this driver (it may list several, comma-separated).
bool VideoDriverRequested(const std::string& driver) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked) return false;
    const std::string list = asked;
    size_t start = 0;
    // With "x11,dummy" the first pass takes "x11" and moves start to 4. The next comma is not
    // found, so min() turns npos into the length 9 and the pass takes "dummy"; start becomes 10
    // and the loop ends.
    while (start <= list.size()) {
        const size_t end = std::min(list.find(',', start), list.size());
        if (SDL_strcasecmp(list.substr(start, end - start).c_str(), driver.c_str()) == 0) return true;
        start = end + 1;
    }
    return false;
}

KeyCode FromSdl(SDL_Keycode k) {
    // SDL numbers letters, digits and F1 to F12 in unbroken runs, so the distance from the first
    // key carries over: SDLK_c becomes A + 2. This holds only while KeyCode keeps the same runs in
    // the same order.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        // The back button of a phone acts as Escape.
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        default: return KeyCode::None;
    }
}
} // namespace

SdlGlBackend::~SdlGlBackend() { Shutdown(); }

bool SdlGlBackend::Init(const WindowSettings& settings) {
    // The hint has an effect only if it is set before the video subsystem starts.
    if (offscreen_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Probing for a display where none is named only prints the display libraries' own errors.
    if (!offscreen_ && !HasEnv("SDL_VIDEODRIVER") && !HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) {
        return FailInit("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
    // SDL counts these calls, so each failure path after this one has to quit the subsystem once,
    // as Shutdown does after a success.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return FailInit(std::string(offscreen_ ? "no offscreen video: " : "no display: ") + SDL_GetError());
    }
    // With no display SDL falls back to drivers that show nothing; a window is then refused
    // unless such a driver was asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!offscreen_ && (driver == "offscreen" || driver == "dummy") && !VideoDriverRequested(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return FailInit("no display (SDL found only its " + driver + " video driver)");
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!offscreen_) {
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
        if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    }
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               settings.width, settings.height, flags);
    if (!window_) {
        // The error text is copied first, because the cleanup calls below may replace it.
        const std::string reason = std::string("no window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return FailInit(reason);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        const std::string reason = std::string("no GL 3.3 context: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return FailInit(reason);
    }
    SDL_GL_MakeCurrent(window_, context_);
    if (!offscreen_) SDL_GL_SetSwapInterval(0);  // pacing is ours (the target frame rate)
    Graphics::ContextCreated();
    UpdateDrawableSize();
    if (!offscreen_) {
        Debug::Log(std::string("SdlGlBackend: ") + SDL_GetCurrentVideoDriver() + " video, GL " +
                   reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    }
    // Reached only when window and context exist, so a failed Init does not become the current
    // backend.
    MakeCurrent();
    // Must be false before the call below, since SetFullScreen returns at once when the mode
    // already matches.
    fullScreen_ = false;
    Screen::ReportFullScreen(false);
    // Full screen only once the window stands, so that leaving it goes back to the asked size.
    if (settings.fullScreen) SetFullScreen(true);
    // Zero makes the first Present start a new schedule.
    nextFrameDue_ = 0;
    return true;
}

void SdlGlBackend::Shutdown() {
    // Graphics is told while the context still exists, and the context goes before its window.
    // Cleared pointers make a second call skip both blocks, so the destructor may follow an
    // explicit Shutdown without quitting the subsystem twice.
    if (context_) {
        Graphics::ContextLost();
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    ClearCurrent();
}

// Window units and pixels differ on high-density displays: a 450x1050 window at double scale has a
// 900x2100 drawable. Mouse events use the first and GL the second, so the geometry needs both.
void SdlGlBackend::UpdateDrawableSize() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    geometry_ = WindowGeometry::From(ww, wh, dw, dh);
    Screen::SetSize(geometry_.pixelWidth, geometry_.pixelHeight);
}

// Looks for the finger's present slot before taking a free one, so a known finger keeps its id.
// Slot 0 gives id 1, which leaves 0 to the mouse; -1 means an unknown finger or that all ten slots
// are taken.
int SdlGlBackend::FingerSlot(long long fingerId, bool allocate) {
    for (int i = 0; i < 10; ++i) {
        if (fingerUsed_[i] && fingers_[i] == fingerId) return i + 1;
    }
    if (!allocate) return -1;
    for (int i = 0; i < 10; ++i) {
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = fingerId;
            return i + 1;
        }
    }
    return -1;
}

void SdlGlBackend::ReleaseFinger(long long fingerId) {
    for (int i = 0; i < 10; ++i) {
        if (fingerUsed_[i] && fingers_[i] == fingerId) fingerUsed_[i] = false;
    }
}

bool SdlGlBackend::PollEvents() {
    bool keepRunning = true;
    SDL_Event e;
    // The queue is drained even when device input is refused, so quitting, resizing and focus
    // changes still work while a script plays.
    const bool accept = Input::acceptsDeviceEvents();
    while (SDL_PollEvent(&e)) {
        InputEvent ev;
        switch (e.type) {
            case SDL_QUIT: keepRunning = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    UpdateDrawableSize();
                }
                // The desktop's form of the app going to the background and coming back.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ApplicationFocus::SetFocus(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) ApplicationFocus::SetFocus(true);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL also reports touches as mouse events under this special id. Dropping them
                // keeps one touch from arriving twice, as pointer 0 and as a finger.
                if (!accept || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
                ev.pointerId = 0;
                ev.position = geometry_.WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                Input::QueueEvent(ev);
                break;
            case SDL_MOUSEMOTION:
                if (!accept || e.motion.which == SDL_TOUCH_MOUSEID) break;
                ev.kind = InputEvent::Kind::PointerMove;
                ev.pointerId = 0;
                ev.position = geometry_.WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                Input::QueueEvent(ev);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (!accept) break;
                // Only a touch going down may claim a slot. Moves and releases of a finger without
                // one, such as an eleventh, are ignored.
                const int id = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (id < 0) break;
                ev.pointerId = id;
                ev.kind = e.type == SDL_FINGERDOWN   ? InputEvent::Kind::PointerDown
                          : e.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp
                                                   : InputEvent::Kind::PointerMove;
                ev.position = geometry_.NormalizedToPixels(e.tfinger.x, e.tfinger.y);
                Input::QueueEvent(ev);
                // The id is already in the queued event, so the slot can go to the next finger.
                if (e.type == SDL_FINGERUP) ReleaseFinger(e.tfinger.fingerId);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Repeats are dropped, so a held key gives one KeyDown until it is released.
                if (!accept || e.key.repeat) break;
                const KeyCode k = FromSdl(e.key.keysym.sym);
                if (k == KeyCode::None) break;
                // The backend switches the mode itself, and the key is still queued for the game.
                if (k == KeyCode::F11 && e.type == SDL_KEYDOWN) SetFullScreen(!fullScreen_);
                ev.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
                ev.key = k;
                Input::QueueEvent(ev);
                break;
            }
            default: break;
        }
    }
    return keepRunning;
}

void SdlGlBackend::Present() {
    if (!window_) return;
    SDL_GL_SwapWindow(window_);
    if (offscreen_) return;
    const int fps = Time::targetFrameRate();
    // A rate of zero or less means no waiting at all.
    if (fps <= 0) return;
    const double period = 1.0 / fps;
    const double now = static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency();
    // At 60 fps the period is 16.7 ms. A first frame at 0 sets the due time to 16.7 and waits 16
    // ms, as the fraction is cut off. If the next call comes at 20 ms, due moves to 33.3 and the
    // wait is only 13 ms, so a small delay is made up. A frame more than a period late restarts
    // the schedule from now, which avoids a burst of unpaced frames.
    if (nextFrameDue_ <= 0 || now - nextFrameDue_ > period) nextFrameDue_ = now;
    nextFrameDue_ += period;
    const double wait = nextFrameDue_ - now;
    if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
}

void SdlGlBackend::SetFullScreen(bool on) {
    if (!window_ || offscreen_ || on == fullScreen_) return;
    if (on) {
        SDL_Rect display{};
        // SDL gives a negative index when it cannot tell the display; max() then falls back to
        // display 0. If the bounds are missing too, the window and the recorded mode stay as they
        // were.
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) != 0) {
            Debug::LogWarning(std::string("SdlGlBackend: no display bounds for full screen: ") + SDL_GetError());
            return;
        }
        // Position and size must be saved before the calls below change them.
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        // SDL takes a full-screen window to be the display's size at once. A window manager
        // (one that frames the window) carries that out and puts the window back afterwards;
        // without one the window itself has to cover the display, or it stays smaller than the
        // frame drawn for it.
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
        // No borders on any side is taken as the sign that no window manager frames the window.
        // The answer is kept so that the way back undoes exactly what was done here.
        movedForFullScreen_ = top == 0 && left == 0 && bottom == 0 && right == 0;
        if (movedForFullScreen_) {
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        if (movedForFullScreen_) {
            SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
            SDL_SetWindowPosition(window_, windowedX_, windowedY_);
        }
    }
    fullScreen_ = on;
    Screen::ReportFullScreen(on);
    // Refreshes the geometry at once, so the next frame does not depend on a size event having
    // arrived.
    UpdateDrawableSize();
}

bool SdlGlBackend::ReadPixels(Texture2D& out) {
    if (!context_) return false;
    // The texture takes the drawable's size first, so that its buffer can hold all the pixels read
    // below.
    out.Reinitialize(geometry_.pixelWidth, geometry_.pixelHeight);
    // RGBA rows are always a multiple of 4 bytes (450 pixels make 1800), so this alignment adds no
    // padding. Read before Present: after a swap the back buffer's contents are undefined.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, geometry_.pixelWidth, geometry_.pixelHeight, GL_RGBA, GL_UNSIGNED_BYTE, out.GetRawTextureData().data());
    return true;
}

} // namespace Engine
