// Save and load of full sandbox boards (every cell non-air), step by step, against the same
// document written and parsed through a generic JSON DOM. Memory counters are the rise of the
// process's peak resident size over its size before the step (Linux), in MB and per MB of file.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "Bench/SandboxBoards/SandboxBoards.h"
#include "Engine/IO/FileIO.h"
#include "Engine/Jobs/JobSystem.h"
#include "MainGame/Scripts/GameLogic/Grid/BoardSaveFormat.h"
#include "MainGame/Scripts/GameLogic/Grid/LoadJob.h"
#include "MainGame/Scripts/GameLogic/GridSaveSlots.h"

namespace {

// Returns the number behind a field of the process status, as in "VmRSS:   204800 kB": strtol
// skips the blanks and stops at the unit. A field that isn't found gives 0.
long StatusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        // True only when the line starts with the prefix. The colon in the prefix keeps a field
        // from matching a longer name that begins the same way.
        if (line.rfind(prefix, 0) == 0) {
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
        }
    }
    return 0;
}

// Peak resident size since Start, above the resident size at Start. Large blocks are mapped
// and unmapped one by one (see Board), so freed buffers leave the resident size at once.
class PeakMemory {
public:
    // The order matters: free heap goes back to the system first, then the peak is reset, then the
    // base is read. Trimming later would leave the base too high and hide part of a step's rise.
    void Start()
    {
        ::malloc_trim(0);
        // Writing 5 resets the kernel's peak (VmHWM) to the present resident size. The temporary
        // stream closes at the end of the statement, so the write has gone out before the base is
        // read.
        std::ofstream("/proc/self/clear_refs") << "5";
        base_ = StatusKilobytes("VmRSS");
    }
    // Kilobytes to megabytes: a peak of 307200 over a base of 204800 gives 100. Being a peak, it
    // still counts buffers that the step has already freed.
    double ExtraMegabytes() const { return static_cast<double>(StatusKilobytes("VmHWM") - base_) / 1024.0; }

private:
    long base_ = 0;
};

// What the benchmarks share for one board size: the live board, its tiles as a model, the same
// tiles as save text, and a directory in which slot 0 holds a finished save.
struct FullBoard {
    std::unique_ptr<SandboxBoard> sandbox;
    std::string text;
    ModelMatrixTile model;
    std::string root;
    std::unique_ptr<GridSaveSlots> slots;
};

// Every cell of a board of `cells` (100k or 250k) typed as a random non-air kind.
FullBoard& Board(int64_t cells)
{
    // Runs once, ahead of the first board's allocations. Blocks from 1 MiB up then get their own
    // mapping, and setting the threshold by hand also stops glibc from raising it as such blocks
    // are freed.
    static const bool mapLargeBlocks = [] {
        ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
        ::mallopt(M_TRIM_THRESHOLD, 1 << 20);
        return true;
    }();
    (void)mapLargeBlocks;
    // Callers keep references to the entries, and a std::map doesn't move them when the second
    // size is added.
    static std::map<int64_t, FullBoard> boards;
    // Builds an entry only for a new key, so later benchmarks of the same size get the finished
    // board at once.
    auto [it, added] = boards.try_emplace(cells);
    FullBoard& full = it->second;
    if (!added) {
        return full;
    }
    const SandboxBoardSize size = cells == 100000 ? kSandboxBoard100k : kSandboxBoard250k;
    full.sandbox = std::make_unique<SandboxBoard>(17);
    GridBoard& board = full.sandbox->board();
    board.InitMatrix(size.width, size.height);
    for (int32_t x = 0; x < size.width; ++x) {
        for (int32_t y = 0; y < size.height; ++y) {
            board.ChangeTileElement(x, y, static_cast<ElementType>(full.sandbox->random().Range(1, kElementTypeCount)));
        }
    }
    // The text is written from this model, so both describe the same tiles. DomWrite relies on
    // that when it compares its output with the text.
    full.model.CollectFrom(board.Tiles().data(), board.Width(), board.Height());
    BoardSaveFormat::Write(full.model, full.text);
    std::string pattern = (std::filesystem::temp_directory_path() / "save-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, which is why it gets the string's own writable buffer;
    // afterwards pattern is the real directory name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    full.root = pattern;
    full.slots = std::make_unique<GridSaveSlots>(full.root + std::string(GridSaveSlots::kPathSaveData),
        full.root + std::string(GridSaveSlots::kPathSaveImage));
    // Slot 0 is the file that ReadFile and LoadWhole read, so without it there is nothing to
    // measure and the run ends.
    if (!full.slots->SaveStatus(0, board).ok()) {
        std::abort();
    }
    full.slots->resultJobSave = std::string();
    return full;
}

// Runs `step` once per iteration and reports the largest rise of memory of one step, outside the
// timed part. `step` returns false to stop with an error.
template <class Step>
void Measured(benchmark::State& state, const FullBoard& full, Step&& step)
{
    PeakMemory memory;
    double peak = 0;
    for (auto _ : state) {
        // Trimming the heap and reading the status files are kept off the clock; only the step
        // itself is timed.
        state.PauseTiming();
        memory.Start();
        state.ResumeTiming();
        if (!step()) {
            state.SkipWithError("the step failed");
            // SkipWithError doesn't leave the loop by itself, so the break is needed to stop
            // running the failed step.
            break;
        }
        state.PauseTiming();
        // Keeps the worst iteration. The step's locals are gone by now, but the recorded peak
        // still includes them.
        peak = std::max(peak, memory.ExtraMegabytes());
        state.ResumeTiming();
    }
    const double fileMegabytes = static_cast<double>(full.text.size()) / (1024.0 * 1024.0);
    state.counters["file_MB"] = fileMegabytes;
    state.counters["peak_extra_MB"] = peak;
    state.counters["peak_per_file"] = peak / fileMegabytes;
    // Throughput is based on the size of the JSON text in every benchmark, also where the step
    // handles tiles or a picture, so the rates can be compared with each other.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(full.text.size()));
}

// A snapshot holds the tile model and the picture, so both are part of the figure, as is freeing
// them at the end of the step.
void Collect(benchmark::State& state)
{
    FullBoard& full = Board(state.range(0));
    Measured(state, full, [&] {
        SlotSnapshot snapshot = GridSaveSlots::Capture(full.sandbox->board());
        benchmark::DoNotOptimize(snapshot.model.tiles.data());
        return true;
    });
}

// On one thread.
void WriteJson(benchmark::State& state)
{
    FullBoard& full = Board(state.range(0));
    Measured(state, full, [&] {
        std::string text;
        BoardSaveFormat::Write(full.model, text);
        benchmark::DoNotOptimize(text.data());
        return true;
    });
}

// Spread over the job workers, as a save does.
void WriteJsonParts(benchmark::State& state)
{
    FullBoard& full = Board(state.range(0));
    Measured(state, full, [&] {
        std::string text;
        // Seven workers give 4 * (7 + 1) = 32 parts. Having more parts than threads evens out the
        // load when some take longer, and with no workers there are still four.
        BoardSaveFormat::Write(full.model, text, 4 * (Engine::JobSystem::WorkerCount() + 1),
            [](int count, const std::function<void(int)>& body) { Engine::JobSystem::ParallelFor(count, 1, body); });
        benchmark::DoNotOptimize(text.data());
        return true;
    });
}

void WritePng(benchmark::State& state)
{
    FullBoard& full = Board(state.range(0));
    // Captured before the measured part, so only the encoding counts.
    const SlotSnapshot snapshot = GridSaveSlots::Capture(full.sandbox->board());
    size_t bytes = 0;
    Measured(state, full, [&] {
        bytes = snapshot.picture->EncodeToPNG().size();
        // An empty result counts as a failure and ends the benchmark with an error.
        return bytes > 0;
    });
    state.counters["png_kB"] = static_cast<double>(bytes) / 1024.0;
}

// Collect, both texts, both files.
void SaveWhole(benchmark::State& state)
{
    FullBoard& full = Board(state.range(0));
    Measured(state, full, [&] {
        // A new object for each save, so nothing held by the previous one carries over; its
        // construction is part of the time.
        GridSaveSlots slots(full.root + std::string(GridSaveSlots::kPathSaveData),
            full.root + std::string(GridSaveSlots::kPathSaveImage));
        // Writes slot 1 and so leaves alone the slot 0 file that the reading benchmarks depend on.
        return slots.SaveStatus(1, full.sandbox->board()).ok();
    });
}

void ReadFile(benchmark::State& state)
{
    FullBoard& full = Board(state.range(0));
    Measured(state, full, [&] {
        // Starts empty in each iteration, so the buffer's allocation shows up in both time and
        // memory.
        std::string text;
        const bool ok = static_cast<bool>(Engine::FileIO::ReadText(full.slots->SaveDataPath(0), text));
        benchmark::DoNotOptimize(text.data());
        return ok;
    });
}

// Works from the text in memory, so no file access is included; compare with ReadFile and
// LoadWhole.
void ParseCheck(benchmark::State& state)
{
    FullBoard& full = Board(state.range(0));
    Measured(state, full, [&] {
        ModelMatrixTile model;
        std::string error;
        const bool ok = BoardSaveFormat::Parse(full.text, model, error);
        benchmark::DoNotOptimize(model.tiles.data());
        return ok;
    });
}

void Apply(benchmark::State& state)
{
    FullBoard& full = Board(state.range(0));
    Measured(state, full, [&] {
        // Given the ready model, so the cost of parsing stays out. The model was collected from
        // this same board.
        LoadJob job = LoadJob::For(full.sandbox->board(), full.text, full.model);
        job.Apply();
        return true;
    });
}

// Read, parse and check, apply.
void LoadWhole(benchmark::State& state)
{
    FullBoard& full = Board(state.range(0));
    Measured(state, full, [&] {
        GridSaveSlots slots(full.root + std::string(GridSaveSlots::kPathSaveData),
            full.root + std::string(GridSaveSlots::kPathSaveImage));
        // Loads into the shared board, from the slot that was saved from it when it was built.
        return slots.LoadStatus(0, full.sandbox->board()).ok();
    });
}

// The same document through a generic DOM: build and dump, parse and read back.
void DomWrite(benchmark::State& state)
{
    FullBoard& full = Board(state.range(0));
    Measured(state, full, [&] {
        // The ordered variant writes keys in the order they were added; the plain one sorts them,
        // and the comparison with the save text would fail.
        nlohmann::ordered_json doc;
        doc["width"] = full.model.width;
        doc["height"] = full.model.height;
        // Add any further top-level key before this line. An ordered object keeps its members in a
        // vector, so a later insertion could move them and leave this reference dangling.
        nlohmann::ordered_json& tiles = doc["tiles"] = nlohmann::ordered_json::array();
        for (const BaseElement& e : full.model.tiles) {
            nlohmann::ordered_json t;
            // Names and order must follow the save format exactly. A field added there needs its
            // line here, or the final comparison fails and the benchmark stops with an error.
            t["x"] = e.x;
            t["y"] = e.y;
            t["elementType"] = static_cast<int32_t>(e.elementType);
            t["substanceState"] = static_cast<int32_t>(e.substanceState);
            t["color"] = {{"r", e.color.r}, {"g", e.color.g}, {"b", e.color.b}, {"a", e.color.a}};
            t["density"] = e.density;
            t["temperature"] = e.temperature;
            t["thermalConductivity"] = e.thermalConductivity;
            t["rdSeed"] = e.rdSeed;
            t["para0"] = e.para0;
            t["para1"] = e.para1;
            t["para2"] = e.para2;
            t["para3"] = e.para3;
            t["para4"] = e.para4;
            t["para5"] = e.para5;
            t["para6"] = e.para6;
            t["para7"] = e.para7;
            t["para8"] = e.para8;
            t["paraConductivity"] = e.paraConductivity;
            t["isCanCorrode"] = e.isCanCorrode;
            t["isFire"] = e.isFire;
            // Moved, since a copy would duplicate the whole node tree of the tile.
            tiles.push_back(std::move(t));
        }
        // Without an indent argument, dump writes compact text with no added whitespace.
        const std::string text = doc.dump();
        // The same document, byte for byte.
        return text == full.text;
    });
}

void DomParse(benchmark::State& state)
{
    FullBoard& full = Board(state.range(0));
    Measured(state, full, [&] {
        // Key order doesn't matter for reading, so the plain DOM type will do.
        const nlohmann::json doc = nlohmann::json::parse(full.text);
        ModelMatrixTile model;
        model.width = doc.value("width", 0);
        model.height = doc.value("height", 0);
        const nlohmann::json& tiles = doc.at("tiles");
        // Reserving avoids regrowth, which would hold the old and new buffers at once and raise
        // the measured peak.
        model.tiles.reserve(tiles.size());
        for (const nlohmann::json& t : tiles) {
            BaseElement e{};
            // value() falls back to its default when the key is absent, and the default's type
            // decides the type read. By contrast, at() throws when "tiles" or "color" is missing.
            e.x = t.value("x", 0);
            e.y = t.value("y", 0);
            e.elementType = static_cast<ElementType>(t.value("elementType", 0));
            e.substanceState = static_cast<SubstanceState>(t.value("substanceState", 0));
            const nlohmann::json& c = t.at("color");
            e.color = {c.value<uint8_t>("r", 0), c.value<uint8_t>("g", 0), c.value<uint8_t>("b", 0), c.value<uint8_t>("a", 0)};
            e.density = t.value("density", 0);
            e.temperature = t.value("temperature", 0);
            e.thermalConductivity = t.value("thermalConductivity", 0);
            e.rdSeed = t.value("rdSeed", 0);
            e.para0 = t.value("para0", 0);
            e.para1 = t.value("para1", 0);
            e.para2 = t.value("para2", 0);
            e.para3 = t.value("para3", 0);
            e.para4 = t.value("para4", 0);
            e.para5 = t.value("para5", 0);
            e.para6 = t.value("para6", 0);
            e.para7 = t.value("para7", 0);
            e.para8 = t.value("para8", 0);
            e.paraConductivity = t.value("paraConductivity", 0);
            e.isCanCorrode = t.value("isCanCorrode", false);
            e.isFire = t.value("isFire", false);
            model.tiles.push_back(e);
        }
        benchmark::DoNotOptimize(model.tiles.data());
        // Compares only the number of tiles, not their contents.
        return model.tiles.size() == full.model.tiles.size();
    });
}

// Wall-clock time is used because parts of the work run on job workers, which the calling thread's
// CPU time would miss.
void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(100000)->Arg(250000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(Collect)->Apply(Sizes);
BENCHMARK(WriteJson)->Apply(Sizes);
BENCHMARK(WriteJsonParts)->Apply(Sizes);
BENCHMARK(WritePng)->Apply(Sizes);
BENCHMARK(SaveWhole)->Apply(Sizes);
BENCHMARK(ReadFile)->Apply(Sizes);
BENCHMARK(ParseCheck)->Apply(Sizes);
// The first Apply is the benchmark above, the second the library's method that passes the
// registration to Sizes.
BENCHMARK(Apply)->Apply(Sizes);
BENCHMARK(LoadWhole)->Apply(Sizes);
BENCHMARK(DomWrite)->Apply(Sizes);
BENCHMARK(DomParse)->Apply(Sizes);
