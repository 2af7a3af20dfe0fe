/*
 * Turns the command line into either one run of an authoring tool or one run of the game. CLI11
 * fills the options, then main checks the values whose ranges or formats the library was not told
 * about, and any failure ends with a message and status 2. Defaults that depend on other options
 * are filled in after those checks. Component types are registered before the choice between
 * ToolRunner and GameApp, since both may load content.
 */
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "App/AppOptions.h"
#include "App/GameApp.h"
#include "App/ToolRunner.h"
#include "Bench/PhysicsScenes/Physics2DSampleBox.h"
#include "Engine/IO/DataPath.h"
#include "MainGame/Scripts/Manager/ScreenComponentTypes.h"
#include "MainGame/Scripts/Utils/AuthoringToolTypes.h"
#include "MainGame/Scripts/Utils/GenerateMap.h"

namespace {
// A usage error names the option and what it accepts; the exit status is 2 like CLI11's own.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "game: %s\n", message.c_str());
    return 2;
}

// The whole text must be one decimal integer. from_chars stops at the first character it cannot
// use, so "200x3" parses 200 but fails the end test, and an empty side fails with an error code.
bool ParseSide(std::string_view text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "WxH" with both sides in range.
bool ParseScreen(const std::string& text, int& width, int& height) {
    // Splits at the first x: "1080x2520" gives 1080 and 2520. A negative side parses as a number
    // and is then refused by the range test.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    if (!ParseSide(std::string_view(text).substr(0, x), width)) return false;
    if (!ParseSide(std::string_view(text).substr(x + 1), height)) return false;
    auto inRange = [](int side) { return side >= AppOptions::kMinScreenSide && side <= AppOptions::kMaxScreenSide; };
    return inRange(width) && inRange(height);
}
} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Physics toys"};
    AppOptions options;
    app.add_flag("--headless", options.headless, "Run with no window on the virtual clock");
    app.add_option("--frames", options.frames, "Stop after this many frames (at least 1)");
    app.add_option("--seed", options.seed, "Seed of the random source");
    app.add_option("--data-dir", options.dataDir, "Folder of the player's data");
    app.add_option("--scene", options.scene, "Scene to start in (default: Home)");
    std::string screen, safeArea, cityMap;
    app.add_option("--city-map", cityMap, "CityMapEditor: the map name its saves and loads use (letters, digits, _ and -)");
    app.add_option("--screenshot", options.screenshot, "Render frame N (--frames N, default 1) offscreen to this PNG");
    app.add_option("--screen", screen, "Screen size in pixels, WxH, each side 100-16384");
    app.add_option("--dpi", options.dpi, "Screen dots per inch, 50-1000");
    app.add_option("--safe-area", safeArea, "Safe area in pixels, x,y,w,h (y from the bottom)");
    app.add_flag("--fullscreen", options.fullScreen, "Full screen window");
    app.add_option("--script", options.script, "JSON list of timed pointer and key events replacing the device");
    app.add_flag("--silent", options.silent, "No sound device");
    ToolOptions tool;
    app.add_option("--tool", tool.tool, "Run one authoring tool on a template and stop (thumbnail, SortChildByLocalPos, ...)");
    app.add_option("--template", tool.templatePath, "--tool: the template's resource path");
    app.add_option("--object", tool.object, "--tool: the child to work on (default: the root)");
    app.add_option("--out", tool.out, "--tool: the template file written, or the thumbnail's name");
    // The macro itself returns from main on a parse error or after --help, so the code below sees
    // only a command line that parsed.
    CLI11_PARSE(app, argc, argv);
    // The count tells an option that was given from one left out: the default of -1 means no
    // limit, yet an explicit -1 is refused.
    if (app.count("--frames") && options.frames < 1) {
        return UsageError("--frames " + std::to_string(options.frames) + ": the count of frames must be at least 1");
    }
    // Written as a negated "in range" so that NaN, which fails every comparison, is refused too.
    // The message quotes the text as typed.
    if (app.count("--dpi") && !(options.dpi >= AppOptions::kMinDpi && options.dpi <= AppOptions::kMaxDpi)) {
        return UsageError("--dpi " + app.get_option("--dpi")->results().front() + ": dots per inch must be 50-1000");
    }
    if (app.count("--screen") && !ParseScreen(screen, options.screenWidth, options.screenHeight)) {
        return UsageError("--screen " + screen + ": wants WxH, each side 100-16384 pixels, e.g. 1080x2520");
    }
    if (!safeArea.empty()) {
        // The pointer aliases the options, so the four numbers land there directly; hasSafeArea is
        // set only once all four were read.
        float* a = options.safeArea;
        if (std::sscanf(safeArea.c_str(), "%f,%f,%f,%f", &a[0], &a[1], &a[2], &a[3]) != 4) {
            return UsageError("--safe-area " + safeArea + ": wants x,y,w,h");
        }
        options.hasSafeArea = true;
    }
    // Tested by count rather than by emptiness, so an explicitly empty name also goes through the
    // validity check.
    if (app.count("--city-map")) {
        if (!GenerateMap::IsValidMapName(cityMap)) {
            return UsageError("--city-map " + cityMap + ": a map name is letters, digits, _ and - only");
        }
        GenerateMap::commandLineFileName = cityMap;
    }
    // A screenshot without --frames would otherwise run with no frame limit; this makes it draw
    // one frame and stop.
    if (!options.screenshot.empty() && options.frames < 0) options.frames = 1;
    // The game's one scene unless another is named; "Sample" shows the UI toolkit's sample screen.
    if (options.scene.empty()) options.scene = "Home";
    // Has to follow the line that fills in the default scene, as it compares the final name.
    options.sampleScreen = options.scene == "Sample";
    ScreenComponentTypes::Register();
    AuthoringToolTypes::Register();
    if (app.count("--tool")) {
        // GameApp::Run sets the data folder for a game; the tool path never gets there and sets it
        // here.
        if (!options.dataDir.empty()) Engine::DataPath::SetPersistentDataPath(options.dataDir);
        return ToolRunner::Run(tool);
    }
    // Reached only by a game run, because the tool branch has already returned.
    Physics2DSampleBox::RegisterTypes();
    GameApp game(options);
    return game.Run();
}
