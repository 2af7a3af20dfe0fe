#include <CLI/CLI.hpp>

#include <string>

#include "Engine/Core/Debug.h"

int main(int argc, char** argv) {
    CLI::App app{"Physics toys"};
    bool headless = false;
    int frames = -1;
    app.add_flag("--headless", headless, "Run with no window on the virtual clock");
    app.add_option("--frames", frames, "Stop after this many frames");
    unsigned seed = 1;
    std::string dataDir;
    app.add_option("--seed", seed, "Seed of the random source");
    app.add_option("--data-dir", dataDir, "Folder of the player's data");
    CLI11_PARSE(app, argc, argv);
    Engine::Debug::Log("game: no scene yet");
    return 0;
}
