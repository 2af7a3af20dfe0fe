#pragma once
#include <cstdint>
#include <string>

// What the command line asks of one run of the game.
struct AppOptions {
    // The ranges the command line accepts.
    static constexpr float kMinDpi = 50, kMaxDpi = 1000;
    static constexpr int kMinScreenSide = 100, kMaxScreenSide = 16384;

    bool headless = false;
    long long frames = -1;  // -1: until the player quits
    uint32_t seed = 1;
    std::string dataDir;
    std::string scene;  // empty: the start scene

    // Presentation: window and screen, frame capture, scripted input.
    std::string screenshot;  // write frame `frames` (offscreen) to this PNG
    int screenWidth = 0, screenHeight = 0;  // 0: the default window
    float dpi = 0;  // 0: a phone's density for the window's width
    bool hasSafeArea = false;
    float safeArea[4] = {0, 0, 0, 0};  // x, y, width, height in pixels
    bool fullScreen = false;
    std::string script;  // JSON input script replacing the device
    bool silent = false;
    bool sampleScreen = false;
};
