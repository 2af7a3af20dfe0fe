#pragma once
#include "Engine/Render/Rect.h"

namespace Engine {

// The display as the game sees it: size in pixels, dots per inch and the safe area (the part not
// covered by notches and rounded corners), in pixels with y growing upward. The backend sets the
// size; a desktop run or a test may fix dpi and safe area.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static Rect safeArea();
    static bool fullScreen();
    // The game's request for full screen (on a phone: no system bars). A desktop window keeps
    // the mode its player chose (the --fullscreen option, F11); elsewhere the request is noted.
    static void SetFullScreen(bool on);
    // A windowed backend reports its window's mode.
    static void ReportFullScreen(bool on);

    // A backend reports the drawable size (on start and on every resize).
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    // The width of a common phone in density-independent pixels (160 to the inch).
    static constexpr float kPhoneWidthDp = 393.0f;
    // The density at which a screen's shorter side is as long as that phone's width, so that
    // popups and ads laid out in dp keep a phone's proportions in a window of any size.
    static float PhoneDpi(int widthPixels, int heightPixels);
    // An explicit safe area stays until cleared; without one it is the whole screen.
    static void SetSafeArea(const Rect& area);
    static void ClearSafeArea();
    // Back to 1080x2520 at 440 dpi with no safe area (tests).
    static void Reset();
    // Raised by SetSize when the size changes (cameras and canvases follow it).
    static int sizeVersion();

    // Seconds of no input before the display may sleep; kNeverSleep keeps it awake (the desktop
    // then holds off its screen saver).
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    static int sleepTimeout();
    static void SetSleepTimeout(int seconds);
};

} // namespace Engine
