#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "Bench/SandboxBoards/BoltBoards.h"
#include "Bench/SandboxBoards/FireBoards.h"
#include "Bench/SandboxBoards/GardenBoards.h"
#include "Bench/SandboxBoards/SandboxBoards.h"

// Seeded boards run for 500 frames and hashed. The hashes are the boards' history written
// down: a change to any rule, to the pass order or to a random stream changes them, and so does
// a build whose arithmetic differs (the test also runs in an optimised build without
// sanitizers, see scripts/test). A deliberate change of the simulation writes the new hashes
// here with the reason in its commit.
namespace {

struct HashCase {
    const char* name;
    std::function<std::unique_ptr<SandboxBoard>()> make;
    bool bolts; // ten lightning seeds typed before every pass
    uint64_t hash;
};

constexpr int32_t kFrames = 500;

const std::array<HashCase, 4>& Cases()
{
    static const std::array<HashCase, 4> cases{{
        {"mixed", [] { return MakeSandboxBoard(SandboxBoardKind::Mixed, {120, 100}, 21); }, false, 0x077e1b56d8fb7eb1ull},
        {"fire storm", [] { return MakeFireStormBoard({80, 70}, 6); }, false, 0x67f805dd1f894a09ull},
        {"garden", [] { return MakeGardenBoard({80, 70}, 4); }, false, 0x2ea11ad722f6b927ull},
        {"ten bolts", [] { return MakeBoltBoard({80, 70}, 3); }, true, 0xd684d8498b1fddf1ull},
    }};
    return cases;
}

uint64_t RunCourse(const HashCase& c)
{
    auto sandbox = c.make();
    GridBoard& board = sandbox->board();
    SeededBoardRandom frames(77);
    SeededBoardRandom bolts(5);
    for (int32_t frame = 0; frame < kFrames; ++frame) {
        if (c.bolts) {
            SeedBolts(board, bolts, 10);
        }
        board.RunPass(frames.Range(1, GridBoard::kRdNumberEnd));
    }
    return HashBoard(std::as_const(board).Tiles());
}

} // namespace

// One worker thread runs the courses one after another; then every course runs at once on its
// own thread, so that state shared between boards (a cache, a table made on first use) shows.
TEST(DeterminismHash, SeededBoardsGiveTheirRecordedHashesOnOneWorkerAndOnMany)
{
    const auto& cases = Cases();
    std::array<uint64_t, 4> serial{};
    std::thread worker([&] {
        for (size_t i = 0; i < cases.size(); ++i) {
            serial[i] = RunCourse(cases[i]);
        }
    });
    worker.join();
    std::array<uint64_t, 4> parallel{};
    std::vector<std::thread> workers;
    for (size_t i = 0; i < cases.size(); ++i) {
        workers.emplace_back([&, i] { parallel[i] = RunCourse(cases[i]); });
    }
    for (std::thread& t : workers) {
        t.join();
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(serial[i], cases[i].hash) << cases[i].name << std::hex << ": 0x" << serial[i];
        EXPECT_EQ(parallel[i], cases[i].hash) << cases[i].name << std::hex << ": 0x" << parallel[i];
    }
}
