#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "Bench/SandboxBoards/BoltBoards.h"
#include "Bench/SandboxBoards/FireBoards.h"
#include "Bench/SandboxBoards/LiquidGasBoards.h"
#include "Bench/SandboxBoards/SandboxBoards.h"
#include "Tests/Sandbox/LiteralRules.h"

// The pass with the literal rules of Tests/Sandbox/LiteralRules.h in place of the table's own
// must leave every board as the pass with the optimised rules, bit for bit, frame by frame.
namespace {

using ET = ElementType;

void FillRect(GridBoard& board, int32_t x0, int32_t y0, int32_t x1, int32_t y1, ET kind)
{
    for (int32_t x = x0; x < x1; ++x) {
        for (int32_t y = y0; y < y1; ++y) {
            board.ChangeTileElement(x, y, kind);
        }
    }
}

// Water below, air above: an acid pool and an NaOH pool in the water, a petrol slick set alight,
// a metal bar and fish at the bottom, a brick shelf with burning magnesium beside lava (dry ice
// and fluorite within its reach), phosphorus beside dry ice, melting glass about to set, an ice
// block under mercury vapor, and a rain of reactive powders, Sodium and mercury. Some cells start
// with short timers so that their rarer ends come within the run: quicklime about to slake, iron
// filings on salt about to rust, Sodium whose reaction is nearly spent, acid whose corrosion is
// used up, vapor and acid gas near the end of their lives.
std::unique_ptr<SandboxBoard> MakeChemistryBathBoard(uint32_t seed)
{
    constexpr int32_t w = 70;
    constexpr int32_t h = 50;
    auto sandbox = MakeFullWaterBoard({w, h}, seed);
    GridBoard& board = sandbox->board();
    SeededBoardRandom layout(seed * 40503u + 1u);
    const int32_t waterTop = h * 45 / 100;
    FillRect(board, 0, waterTop, w, h, ET::air);
    FillRect(board, 0, 0, 14, waterTop, ET::acid);
    for (int32_t y = 0; y < waterTop; ++y) {
        // Used up: these become air at their next corrosion time.
        board.Tile(6, y).para4 = 0;
        board.Tile(6, y).para5 = 2 + y;
    }
    FillRect(board, w - 14, 0, w, waterTop - 4, ET::NaOH);
    FillRect(board, 22, 0, 32, 1, ET::metal);
    for (int32_t k = 0; k < 6; ++k) {
        board.ChangeTileElement(18 + 4 * k, 2 + k % 3, ET::fish);
    }
    FillRect(board, 40, waterTop, 56, waterTop + 2, ET::petrol);
    for (int32_t x = 42; x < 56; x += 4) {
        board.ChangeTileElement(x, waterTop + 2, ET::fire);
    }
    const int32_t shelf = h * 72 / 100;
    FillRect(board, 4, shelf, 34, shelf + 1, ET::brick);
    FillRect(board, 5, shelf + 1, 9, shelf + 3, ET::lava);
    FillRect(board, 9, shelf + 1, 13, shelf + 3, ET::magnesium);
    for (int32_t x = 9; x < 11; ++x) {
        // Already burning.
        BaseElement& burning = board.Tile(x, shelf + 1);
        burning.para3 = 1;
        burning.isFire = true;
        burning.temperature = 2400;
        burning.para4 = 150;
        burning.para5 = 1 + 3 * (x - 9);
    }
    FillRect(board, 13, shelf + 1, 14, shelf + 3, ET::dryIce);
    FillRect(board, 14, shelf + 1, 16, shelf + 2, ET::fluorite);
    FillRect(board, 16, shelf + 1, 20, shelf + 3, ET::phosphorus);
    FillRect(board, 20, shelf + 1, 22, shelf + 3, ET::dryIce);
    for (int32_t x = 22; x < 25; ++x) {
        board.ChangeTileElement(x, shelf + 1, ET::meltingGlass);
        board.Tile(x, shelf + 1).para3 = 40 + 60 * (x - 22);
    }
    FillRect(board, 25, shelf + 1, 29, shelf + 4, ET::ice);
    FillRect(board, 25, shelf + 4, 29, shelf + 5, ET::mercuryVapor);
    FillRect(board, 30, shelf + 1, 33, shelf + 3, ET::quicklime);
    for (int32_t x = 4; x < 12; x += 2) {
        board.ChangeTileElement(x, waterTop + 1, ET::Sodium);
    }
    for (int32_t x = 44; x < 48; ++x) {
        board.ChangeTileElement(x, 2, ET::NaCl);
        board.ChangeTileElement(x, 3, ET::ironFilings);
        board.Tile(x, 3).para3 = 3 + 2 * (x - 44);
    }
    for (int32_t x = 34; x < 38; ++x) {
        board.ChangeTileElement(x, waterTop - 6, ET::quicklime);
        board.Tile(x, waterTop - 6).para2 = 20 + 15 * (x - 34);
        board.ChangeTileElement(x, waterTop - 2, ET::Sodium);
        board.Tile(x, waterTop - 2).para3 = 3 + 4 * (x - 34);
    }
    for (int32_t x = 2; x < w - 2; x += 3) {
        board.ChangeTileElement(x, h - 2, x % 2 == 0 ? ET::vapor : ET::acidGas);
        board.Tile(x, h - 2).para2 = 2 + x % 5;
    }
    const ET rain[] = {ET::Sodium, ET::NaCl, ET::quicklime, ET::dryIce, ET::soil, ET::ironFilings, ET::mushroomSeed,
        ET::magnesium, ET::phosphorus, ET::mercury, ET::sand, ET::gunpowder};
    for (int32_t x = 2; x < w - 2; ++x) {
        for (int32_t y = waterTop + 4; y < waterTop + 12; ++y) {
            if (layout.Range(0, 100) < 35) {
                board.ChangeTileElement(x, y, rain[layout.Range(0, static_cast<int32_t>(std::size(rain)))]);
            }
        }
    }
    return sandbox;
}

// The bolt board with a mercury pool on a brick floor, metal and iron filings at the pool's ends
// (the mercury beside them close to dissolving them), ants on the pool and beside it, mercury
// vapor with butterflies under an ice ceiling, and lightning pumps about to fire; lightning is
// also seeded before each pass.
std::unique_ptr<SandboxBoard> MakeChargedPoolBoard(uint32_t seed)
{
    constexpr int32_t w = 80;
    constexpr int32_t h = 60;
    auto sandbox = MakeBoltBoard({w, h}, seed);
    GridBoard& board = sandbox->board();
    const int32_t floor = h / 10;
    FillRect(board, 23, 0, 57, floor, ET::brick);
    FillRect(board, 24, floor, 56, floor + 3, ET::mercury);
    FillRect(board, 23, floor, 24, floor + 4, ET::metal);
    FillRect(board, 56, floor, 57, floor + 4, ET::ironFilings);
    for (int32_t y = floor; y < floor + 3; ++y) {
        board.Tile(24, y).para6 = 5 + 10 * (y - floor);
        board.Tile(55, y).para6 = 8 + 10 * (y - floor);
        board.Tile(40, y).para6 = 0;
    }
    for (int32_t x = 58; x < 66; x += 2) {
        board.ChangeTileElement(x, floor, ET::ant);
    }
    for (int32_t x = 28; x < 54; x += 5) {
        board.ChangeTileElement(x, floor + 3, ET::ant);
    }
    FillRect(board, 4, h - 4, 20, h - 3, ET::ice);
    FillRect(board, 4, h - 8, 20, h - 4, ET::mercuryVapor);
    for (int32_t x = 5; x < 20; x += 3) {
        board.ChangeTileElement(x, h - 6, ET::butterfly);
    }
    for (int32_t k = 0; k < 6; ++k) {
        board.ChangeTileElement(10 + 10 * k, h * 70 / 100, ET::pumpThunder);
        board.Tile(10 + 10 * k, h * 70 / 100).para0 = 1 + 7 * k;
    }
    return sandbox;
}

struct Course {
    const char* name;
    std::function<std::unique_ptr<SandboxBoard>()> make;
    int32_t frames;
    int32_t boltsPerFrame = 0;
};

struct Field {
    const char* name;
    int64_t (*get)(const BaseElement&);
};

#define CELL_FIELD(f) Field{#f, [](const BaseElement& e) { return static_cast<int64_t>(e.f); }}
const Field kFields[] = {
    CELL_FIELD(x), CELL_FIELD(y), CELL_FIELD(elementType), CELL_FIELD(substanceState), CELL_FIELD(color.r),
    CELL_FIELD(color.g), CELL_FIELD(color.b), CELL_FIELD(color.a), CELL_FIELD(density), CELL_FIELD(temperature),
    CELL_FIELD(thermalConductivity), CELL_FIELD(rdSeed), CELL_FIELD(para0), CELL_FIELD(para1), CELL_FIELD(para2),
    CELL_FIELD(para3), CELL_FIELD(para4), CELL_FIELD(para5), CELL_FIELD(para6), CELL_FIELD(para7),
    CELL_FIELD(para8), CELL_FIELD(paraConductivity), CELL_FIELD(isCanCorrode), CELL_FIELD(isFire),
};
#undef CELL_FIELD

// The first cell that differs, with its kind on each board and every field that differs; empty
// when the boards are equal.
std::string FirstDifference(GridBoard& optimised, GridBoard& literal)
{
    // Read-only access, which leaves the boards' cell summaries as the passes left them.
    const auto& a = std::as_const(optimised).Tiles();
    const auto& b = std::as_const(literal).Tiles();
    if (HashBoard(a) == HashBoard(b)) {
        return {};
    }
    std::ostringstream out;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) {
            continue;
        }
        const int32_t w = optimised.Width();
        out << "cell " << i << " (" << static_cast<int32_t>(i) % w << ", " << static_cast<int32_t>(i) / w
            << "): optimised " << ElementTypeName(a[i].elementType) << ", literal "
            << ElementTypeName(b[i].elementType) << ";";
        for (const Field& f : kFields) {
            if (f.get(a[i]) != f.get(b[i])) {
                out << " " << f.name << " " << f.get(a[i]) << " vs " << f.get(b[i]);
            }
        }
        return out.str();
    }
    return "the hashes differ";
}

std::string SlotDifference(GridBoard& optimised, GridBoard& literal)
{
    for (int32_t k = 0; k < kObjectSlotCount; ++k) {
        const auto s = static_cast<size_t>(k);
        if (optimised.IndexObjectScreens()[s] != literal.IndexObjectScreens()[s] ||
            optimised.PosXObjects()[s] != literal.PosXObjects()[s] ||
            optimised.PosYObjects()[s] != literal.PosYObjects()[s]) {
            return "object slot " + std::to_string(k);
        }
    }
    return {};
}

struct Divergence {
    int32_t frame = -1; // -1: none within the course
    std::string what;
};

// Runs the course with the default table and with `literalTable` side by side, for at most
// `frames` frames, and stops at the first difference; notes the kinds met on the way.
Divergence RunCourse(const Course& c, const RuleTable& literalTable, int32_t frames, std::set<ET>* kindsMet)
{
    auto optimised = c.make();
    auto literal = c.make();
    SeededBoardRandom numbers(131);
    SeededBoardRandom boltsA(17);
    SeededBoardRandom boltsB(17);
    for (int32_t frame = 0; frame < frames; ++frame) {
        if (c.boltsPerFrame > 0) {
            SeedBolts(optimised->board(), boltsA, c.boltsPerFrame);
            SeedBolts(literal->board(), boltsB, c.boltsPerFrame);
        }
        if (kindsMet != nullptr && frame % 20 == 0) {
            for (const BaseElement& cell : std::as_const(literal->board()).Tiles()) {
                kindsMet->insert(cell.elementType);
            }
        }
        const int32_t rdNumber = numbers.Range(1, GridBoard::kRdNumberEnd);
        optimised->board().RunPass(rdNumber);
        literal->board().RunPass(rdNumber, literalTable);
        const std::string what = FirstDifference(optimised->board(), literal->board()) +
                                 SlotDifference(optimised->board(), literal->board()) +
                                 optimised->board().Validate() + literal->board().Validate();
        if (!what.empty()) {
            return {frame, what};
        }
    }
    return {};
}

// After a difference: the kinds whose literal rule alone, in the default table, already parts
// from the optimised one, each with its first difference.
std::string KindsThatDiverge(const Course& c, int32_t frames)
{
    std::ostringstream out;
    for (const ET kind : LiteralRuleKinds()) {
        RuleTable single = RuleTable::Default();
        UseLiteralRule(single, kind);
        const Divergence d = RunCourse(c, single, frames, nullptr);
        if (d.frame >= 0) {
            out << "\n  " << ElementTypeName(kind) << " alone: frame " << d.frame << ": " << d.what;
        }
    }
    return out.str();
}

} // namespace

TEST(LiteralRules, OptimisedRulesMatchTheLiteralOnesFrameByFrame)
{
    const Course courses[] = {
        {"mixed", [] { return MakeSandboxBoard(SandboxBoardKind::Mixed, {100, 80}, 8); }, 400},
        {"fire storm", [] { return MakeFireStormBoard({80, 70}, 5); }, 300},
        {"hot and cold", [] { return MakeHotAndColdBoard({80, 70}, 6); }, 400},
        {"chemistry bath", [] { return MakeChemistryBathBoard(7); }, 500},
        {"charged pool", [] { return MakeChargedPoolBoard(9); }, 250, 3},
    };
    const RuleTable literal = LiteralRuleTable();
    std::set<ET> kindsMet;
    for (const Course& c : courses) {
        const Divergence d = RunCourse(c, literal, c.frames, &kindsMet);
        if (d.frame >= 0) {
            FAIL() << c.name << ", frame " << d.frame << ": " << d.what << KindsThatDiverge(c, d.frame + 1);
        }
    }
    // Every literal rule has run on some board.
    for (const ET kind : LiteralRuleKinds()) {
        EXPECT_TRUE(kindsMet.count(kind) > 0) << ElementTypeName(kind) << " is on none of the boards";
    }
}
