#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Render/Texture2D.h"

// Runs the game binary with `args` plus a screenshot of frame `frames` into `dir` and returns
// the picture; null with `failure` set otherwise, and `skip` set when the machine has no
// offscreen GL context.
inline std::shared_ptr<Engine::Texture2D> RunGameScreenshot(const std::filesystem::path& dir, const std::string& args,
                                                           int frames, bool& skip, std::string& failure) {
    const std::string tag = std::to_string(frames);
    const std::string shot = (dir / ("frame" + tag + ".png")).string();
    const std::filesystem::path log = dir / ("log" + tag + ".txt");
    const std::string cmd = std::string("\"") + GAME_EXECUTABLE + "\" " + args + " --screenshot \"" + shot +
                            "\" --frames " + tag + " --silent --seed 1 --data-dir \"" + (dir / "data").string() +
                            "\" > \"" + log.string() + "\" 2>&1";
    const int rc = std::system(cmd.c_str());
    if (!std::filesystem::exists(shot) || rc != 0) {
        std::string text;
        if (FILE* f = std::fopen(log.string().c_str(), "r")) {
            char buf[4096];
            const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
            buf[n] = 0;
            text = buf;
            std::fclose(f);
        }
        skip = text.find("no offscreen GL context") != std::string::npos;
        failure = "exit " + std::to_string(rc) + ":\n" + text;
        return nullptr;
    }
    auto png = Engine::Texture2D::LoadFromFile(shot);
    if (!png) failure = "unreadable " + shot;
    return png;
}
