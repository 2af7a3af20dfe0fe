#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "App/AppOptions.h"
#include "App/GameApp.h"
#include "Bench/PhysicsScenes/Physics2DSampleBox.h"
#include "MainGame/Scripts/Manager/ScreenComponentTypes.h"

int main(int argc, char** argv) {
    CLI::App app{"Physics toys"};
    AppOptions options;
    app.add_flag("--headless", options.headless, "Run with no window on the virtual clock");
    app.add_option("--frames", options.frames, "Stop after this many frames");
    app.add_option("--seed", options.seed, "Seed of the random source");
    app.add_option("--data-dir", options.dataDir, "Folder of the player's data");
    app.add_option("--scene", options.scene, "Scene to start in (default: Home)");
    std::string screen, safeArea;
    app.add_option("--screenshot", options.screenshot, "Render frame N (--frames N, default 1) offscreen to this PNG");
    app.add_option("--screen", screen, "Screen size in pixels, WxH");
    app.add_option("--dpi", options.dpi, "Screen dots per inch");
    app.add_option("--safe-area", safeArea, "Safe area in pixels, x,y,w,h (y from the bottom)");
    app.add_flag("--fullscreen", options.fullScreen, "Full screen window");
    app.add_option("--script", options.script, "JSON list of timed pointer and key events replacing the device");
    app.add_flag("--silent", options.silent, "No sound device");
    CLI11_PARSE(app, argc, argv);
    if (!screen.empty() && std::sscanf(screen.c_str(), "%dx%d", &options.screenWidth, &options.screenHeight) != 2) {
        std::fprintf(stderr, "--screen wants WxH, e.g. 1080x2520\n");
        return 2;
    }
    if (!safeArea.empty()) {
        float* a = options.safeArea;
        if (std::sscanf(safeArea.c_str(), "%f,%f,%f,%f", &a[0], &a[1], &a[2], &a[3]) != 4) {
            std::fprintf(stderr, "--safe-area wants x,y,w,h\n");
            return 2;
        }
        options.hasSafeArea = true;
    }
    if (!options.screenshot.empty() && options.frames < 0) options.frames = 1;
    // The game's one scene unless another is named; "Sample" shows the UI toolkit's sample screen.
    if (options.scene.empty()) options.scene = "Home";
    options.sampleScreen = options.scene == "Sample";
    ScreenComponentTypes::Register();
    Physics2DSampleBox::RegisterTypes();
    GameApp game(options);
    return game.Run();
}
