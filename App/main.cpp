#include <CLI/CLI.hpp>

#include "App/AppOptions.h"
#include "App/GameApp.h"

int main(int argc, char** argv) {
    CLI::App app{"Physics toys"};
    AppOptions options;
    app.add_flag("--headless", options.headless, "Run with no window on the virtual clock");
    app.add_option("--frames", options.frames, "Stop after this many frames");
    app.add_option("--seed", options.seed, "Seed of the random source");
    app.add_option("--data-dir", options.dataDir, "Folder of the player's data");
    app.add_option("--scene", options.scene, "Scene to start in (default: the start scene)");
    CLI11_PARSE(app, argc, argv);
    GameApp game(options);
    return game.Run();
}
