#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Bench/SandboxBoards/PassBenchHarness.h"
#include "Bench/SandboxBoards/SandboxBoards.h"

// A board timed over its whole course from fresh: warm-up, then the measured frames.
struct BoardCourse {
    // The board's part of the benchmark name; empty when the family names it alone.
    std::string name;
    std::function<std::unique_ptr<SandboxBoard>(SandboxBoardSize)> make;
    // Makes the untimed step that runs before each frame of one course (none when empty).
    std::function<PassBenchHarness::BeforeFrame()> beforeFrame;
};

// Registers "<family>/<board>/<size>" (or "<family>/<size>") for the three standard sizes.
void RegisterBoardCourses(const std::string& family, const std::vector<BoardCourse>& boards);
