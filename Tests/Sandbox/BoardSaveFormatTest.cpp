/*
 * Checks the text format of saved boards from both sides: the exact text written, and what reading
 * accepts, refuses and leaves on the board. Some tests call the format's Write and Parse on a
 * plain model, while others go through SaveJob and LoadJob on a live board, where air is left out
 * of the save, missing cells become air and object slots are handed out again. A golden record
 * fixes the byte layout, and random cells from fixed seeds cover the remaining fields.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Bench/SandboxBoards/SandboxBoards.h"
#include "MainGame/Scripts/GameLogic/Grid/BoardSaveFormat.h"
#include "MainGame/Scripts/GameLogic/Grid/LoadJob.h"
#include "MainGame/Scripts/GameLogic/Grid/SaveJob.h"

using ET = ElementType;

namespace {

// The text for a 2 by 1 board with sand at x 1. The air cell at x 0 has no entry, and fields that
// are zero are still written, so this also fixes the key order.
constexpr std::string_view kGoldenSand =
    R"({"width":2,"height":1,"tiles":[{"x":1,"y":0,"elementType":9,"substanceState":3,)"
    R"("color":{"r":194,"g":178,"b":128,"a":255},"density":1400,"temperature":-78,)"
    R"("thermalConductivity":0,"rdSeed":0,"para0":3,"para1":2,"para2":0,"para3":0,"para4":0,)"
    R"("para5":0,"para6":0,"para7":0,"para8":0,"paraConductivity":0,"isCanCorrode":false,"isFire":false}]})";

// The record that matches the golden text; fields not set here, y among them, are zero through the
// value initialisation.
BaseElement GoldenSandCell()
{
    BaseElement sand{};
    sand.x = 1;
    sand.elementType = ET::sand;
    sand.substanceState = SubstanceState::Powder;
    sand.color = {194, 178, 128, 255};
    sand.density = 1400;
    sand.temperature = -78;
    sand.para0 = 3;
    sand.para1 = 2;
    return sand;
}

std::string SaveText(const GridBoard& board)
{
    ModelMatrixTile model;
    std::string text;
    SaveJob::For(board, 0, model, text).Execute();
    return text;
}

// Loads `text` into `board`; false when the text was refused.
bool Load(GridBoard& board, std::string_view text, std::string* error = nullptr)
{
    ModelMatrixTile model;
    LoadJob job = LoadJob::For(board, text, model);
    const bool ok = job.Execute();
    // The message is copied on success as well; callers that do not need it pass no pointer.
    if (error != nullptr) {
        *error = job.error;
    }
    return ok;
}

// Every field random, each within what the format accepts.
BaseElement RandomCell(std::mt19937& rng, ET kind)
{
    std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX);
    std::uniform_int_distribution<int> byte(0, 255);
    BaseElement e{};
    e.elementType = kind;
    // The remainder keeps the state within 0 to 4, because a state of 5 is refused on reading.
    e.substanceState = static_cast<SubstanceState>(byte(rng) % 5);
    e.color = {static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)),
        static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng))};
    for (int32_t* field : {&e.density, &e.temperature, &e.thermalConductivity, &e.rdSeed, &e.para0,
             &e.para1, &e.para2, &e.para3, &e.para4, &e.para5, &e.para6, &e.para7, &e.para8,
             &e.paraConductivity}) {
        *field = any(rng);
    }
    e.isCanCorrode = byte(rng) & 1;
    // The result 0 or 2 turns into false or true, so this flag uses another bit than the one above
    // but needs a draw of its own.
    e.isFire = byte(rng) & 2;
    return e;
}

// What a refused load must leave alone: a hash over the cells, the live flags of the object slots
// and their x positions. Two snapshots are compared field by field.
struct BoardState {
    uint64_t cells;
    std::array<bool, kObjectSlotCount> live;
    std::array<int32_t, kObjectSlotCount> posX;
};

BoardState StateOf(GridBoard& board)
{
    return {HashBoard(board.Tiles()), board.IndexObjectScreens(), board.PosXObjects()};
}

} // namespace

TEST(BoardSaveFormat, WritesTheGoldenTextAndAnEmptyBoard)
{
    SandboxBoard sandbox(1);
    GridBoard& board = sandbox.board();
    // A freshly sized board has no cell to save, which gives the empty tiles list below.
    board.InitMatrix(2, 1);
    EXPECT_EQ(SaveText(board), R"({"width":2,"height":1,"tiles":[]})");

    board.Tile(1, 0) = GoldenSandCell();
    EXPECT_EQ(SaveText(board), kGoldenSand);

    ModelMatrixTile parsed;
    std::string error;
    ASSERT_TRUE(BoardSaveFormat::Parse(kGoldenSand, parsed, error)) << error;
    EXPECT_EQ(parsed.width, 2);
    EXPECT_EQ(parsed.height, 1);
    ASSERT_EQ(parsed.tiles.size(), 1u);
    EXPECT_EQ(parsed.tiles[0], GoldenSandCell());
}

TEST(BoardSaveFormat, WritesExtremeNumbersAsPlainDecimals)
{
    // Write takes the model as it is: a width of -1 and a height of 0 come out unchanged, and the
    // number of tiles need not fit the size.
    ModelMatrixTile model{-1, 0, {BaseElement{}}};
    BaseElement& e = model.tiles[0];
    e.elementType = ET::magnesium;
    e.substanceState = SubstanceState::space;
    e.density = INT32_MIN;
    e.temperature = INT32_MAX;
    e.para8 = -10;
    e.isFire = true;
    std::string text;
    BoardSaveFormat::Write(model, text);
    for (const char* piece : {R"({"width":-1,"height":0,)", R"("elementType":93,"substanceState":4,)",
             R"("density":-2147483648,"temperature":2147483647,)", R"("para8":-10,)",
             R"("isCanCorrode":false,"isFire":true}]})"}) {
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    }
    ModelMatrixTile back;
    std::string error;
    ASSERT_TRUE(BoardSaveFormat::Parse(text, back, error)) << error;
    // The same text must also read back, so the limits of the 32-bit range survive both ways.
    EXPECT_EQ(back.tiles, model.tiles);
}

TEST(BoardSaveFormat, EveryKindRoundTripsWithEveryField)
{
    std::mt19937 rng(20240611);
    SandboxBoard sandbox(2);
    GridBoard& board = sandbox.board();
    // 31 by 4 gives one cell to each of the 93 kinds that are saved, filling the first three rows,
    // and leaves the fourth row as air.
    board.InitMatrix(31, 4);
    for (int32_t kind = 1; kind < kElementTypeCount; ++kind) {
        // Kinds start at 1, so kind 1 lands on (0, 0), kind 32 on (0, 1) and kind 93 on (30, 2).
        const int32_t x = (kind - 1) % 31;
        const int32_t y = (kind - 1) / 31;
        BaseElement cell = RandomCell(rng, static_cast<ET>(kind));
        // The random record carries no position of its own; without this it would claim (0, 0) and
        // load back into the wrong cell.
        cell.SetPosMatrix(x, y);
        board.Tile(x, y) = cell;
    }
    // Air is not saved, whatever its fields.
    board.Tile(30, 3) = RandomCell(rng, ET::air);
    board.Tile(30, 3).SetPosMatrix(30, 3);
    // A copy from before the save, in the same row by row order as the saved tiles, so that index
    // i means the same cell in both.
    const std::vector<BaseElement> saved = board.Tiles();
    const std::string text = SaveText(board);

    ModelMatrixTile parsed;
    std::string error;
    ASSERT_TRUE(BoardSaveFormat::Parse(text, parsed, error)) << error;
    ASSERT_EQ(parsed.tiles.size(), 93u);
    for (size_t i = 0; i < parsed.tiles.size(); ++i) {
        EXPECT_EQ(parsed.tiles[i], saved[i]) << "kind " << i + 1;
    }

    SandboxBoard other(3);
    other.board().InitMatrix(31, 4);
    ASSERT_TRUE(Load(other.board(), text));
    const Color32 colorAir = other.board().Palettes().Get(ET::air).front();
    // Loading ignores the saved para1 of slot kinds and numbers them afresh in saved order, so the
    // expected records are adjusted with this counter before they are compared.
    int32_t nextSlot = 0;
    for (size_t i = 0; i < saved.size(); ++i) {
        BaseElement expected = saved[i];
        const BaseElement& got = other.board().Tiles()[i];
        // An air cell is not compared as a whole, since its random fields were never saved; its
        // kind and the first air colour of the palette are what count.
        if (expected.elementType == ET::air) {
            EXPECT_EQ(got.elementType, ET::air);
            EXPECT_EQ(got.color, colorAir);
            continue;
        }
        if (IsSlotKind(expected.elementType)) {
            expected.para1 = nextSlot++;
        }
        EXPECT_EQ(got, expected) << "kind " << static_cast<int>(expected.elementType);
    }
    // Makes sure the slot branch ran: three of the 93 kinds hold a slot, and they received 0, 1
    // and 2.
    EXPECT_EQ(nextSlot, 3);
}

TEST(BoardSaveFormat, LoadKeepsTheLiveSizeAndClearsToAir)
{
    SandboxBoard source(4);
    // The saved board is wider but lower than the target's 150 by 350. The load must keep the
    // target's size, drop columns 150 to 199 and clear rows 300 to 349.
    source.board().InitMatrix(200, 300);
    for (int32_t x = 0; x < 200; ++x) {
        for (int32_t y = 0; y < 300; ++y) {
            source.board().ChangeTileElement(x, y, ET::brick);
            // Each brick stores its own coordinates, so a cell that was copied to the wrong place
            // does not compare equal.
            source.board().Tile(x, y).para0 = x;
            source.board().Tile(x, y).para2 = y;
        }
    }
    const std::string text = SaveText(source.board());

    SandboxBoard target(5);
    GridBoard& board = target.board();
    board.InitMatrix(150, 350);
    for (int32_t x = 0; x < 150; ++x) {
        for (int32_t y = 0; y < 350; ++y) {
            board.ChangeTileElement(x, y, ET::sand);
        }
    }
    ASSERT_TRUE(Load(board, text));
    for (int32_t x = 0; x < 150; ++x) {
        for (int32_t y = 0; y < 350; ++y) {
            const BaseElement& cell = board.Tile(x, y);
            ASSERT_EQ(cell.x, x);
            ASSERT_EQ(cell.y, y);
            if (y < 300) {
                // ASSERT is used inside these loops to stop at the first wrong cell instead of
                // reporting up to 52500 of them.
                ASSERT_EQ(cell, source.board().Tile(x, y));
            } else {
                ASSERT_EQ(cell.elementType, ET::air) << x << ", " << y;
                ASSERT_EQ(cell.density, 1);
            }
        }
    }
}

TEST(BoardSaveFormat, LoadOverSandLeavesSandOnlyWhereSaved)
{
    SandboxBoard source(6);
    source.board().InitMatrix(40, 30);
    source.board().ChangeTileElement(3, 4, ET::water);
    source.board().ChangeTileElement(39, 29, ET::sand);
    const std::string text = SaveText(source.board());

    SandboxBoard target(7);
    GridBoard& board = target.board();
    board.InitMatrix(40, 30);
    for (int32_t x = 0; x < 40; ++x) {
        for (int32_t y = 0; y < 30; ++y) {
            board.ChangeTileElement(x, y, ET::sand);
            // These marks on the old sand show later which fields the clearing to air leaves
            // untouched.
            board.Tile(x, y).para3 = 77;
            board.Tile(x, y).rdSeed = 5;
        }
    }
    // The save holds two cells, water at (3, 4) and sand at the last cell (39, 29); the other 1198
    // cells of old sand must turn to air.
    ASSERT_TRUE(Load(board, text));
    const Color32 colorAir = board.Palettes().Get(ET::air).front();
    for (int32_t x = 0; x < 40; ++x) {
        for (int32_t y = 0; y < 30; ++y) {
            const BaseElement& cell = board.Tile(x, y);
            if (x == 3 && y == 4) {
                EXPECT_EQ(cell, source.board().Tile(3, 4));
            } else if (x == 39 && y == 29) {
                EXPECT_EQ(cell, source.board().Tile(39, 29));
            } else {
                ASSERT_EQ(cell.elementType, ET::air);
                ASSERT_EQ(cell.color, colorAir);
                ASSERT_EQ(cell.substanceState, SubstanceState::Gas);
                ASSERT_EQ(cell.temperature, 20);
                // What air keeps of the cell it replaces.
                ASSERT_EQ(cell.para3, 77);
                ASSERT_EQ(cell.rdSeed, 5);
            }
        }
    }
}

TEST(BoardSaveFormat, ReadsTolerantly)
{
    const BaseElement golden = GoldenSandCell();
    // The expected result where a text gives the kind alone: brick, with zero in the fields that
    // are missing, null or unknown.
    BaseElement zeroBrick{};
    zeroBrick.elementType = ET::brick;
    struct Case {
        const char* name;
        std::string text;
        // The tiles the text must give, in order. The parsed width and height are not compared,
        // since some of the texts leave them out.
        std::vector<BaseElement> tiles;
    } cases[] = {
        {"white space and a byte-order mark",
            "\xEF\xBB\xBF \n{ \"width\" : 2 ,\r\n\t\"height\":1, \"tiles\" : [ { \"x\" : 1 , \"elementType\" : 9,"
            " \"substanceState\":3, \"color\" : { \"a\":255, \"b\":128, \"g\":178, \"r\":194 } ,"
            " \"density\":1400, \"temperature\":-78, \"para0\":3, \"para1\":2 } ] }\n",
            {golden}},
        {"keys in any order, decimals that are whole numbers",
            R"({"tiles":[{"para1":2,"isFire":false,"density":1.4e3,"temperature":-78.0,"para0":3,)"
            R"("color":{"r":194,"g":178,"b":128,"a":255},"substanceState":3,"elementType":9,"x":1}],)"
            R"("height":1,"width":2})",
            {golden}},
        {"missing keys and nulls give zero values",
            R"({"tiles":[{"elementType":7,"color":null,"para4":null,"isFire":null},{}]})",
            {zeroBrick, BaseElement{}}},
        {"unknown keys of any shape are skipped",
            R"({"version":"2\"\u00e9","width":2,"tiles":[{"elementType":7,"extra":[1,{"a":[true,null]},-2.5e3],)"
            R"("\u0078":0,"color":{"hue":"red"}}],"more":{}})",
            {zeroBrick}},
        {"no tiles at all", R"({"width":3,"height":4})", {}},
    };
    for (const Case& c : cases) {
        ModelMatrixTile parsed;
        std::string error;
        ASSERT_TRUE(BoardSaveFormat::Parse(c.text, parsed, error)) << c.name << ": " << error;
        EXPECT_EQ(parsed.tiles, c.tiles) << c.name;
    }
}

TEST(BoardSaveFormat, RefusedTextsLeaveTheBoardAsItWas)
{
    // Each pair is a name for the failure message and a text to refuse. The last entry puts a
    // second tile of kind 94, one past the highest kind, before the closing bracket of the golden
    // text, so a good first tile must not reach the board either.
    std::vector<std::pair<std::string, std::string>> bad = {
        {"kind 500", R"({"tiles":[{"x":0,"y":0,"elementType":500}]})"},
        {"negative kind", R"({"tiles":[{"elementType":-1}]})"},
        {"state 5", R"({"tiles":[{"elementType":9,"substanceState":5}]})"},
        {"colour channel 256", R"({"tiles":[{"color":{"r":256}}]})"},
        {"number past 32 bits", R"({"tiles":[{"para0":2147483648}]})"},
        {"fraction", R"({"tiles":[{"para0":1.5}]})"},
        {"flag as number", R"({"tiles":[{"isFire":1}]})"},
        {"text after the board", std::string(kGoldenSand) + "x"},
        {"tiles not an array", R"({"tiles":{}})"},
        {"empty file", ""},
        {"a bare array", "[]"},
        {"deep nesting", R"({"junk":)" + std::string(200, '[') + std::string(200, ']') + "}"},
        {"second tile bad", std::string(kGoldenSand).insert(kGoldenSand.size() - 2, R"(,{"elementType":94})")},
    };
    // Adds each proper prefix of the golden text, from the empty one to the one that lacks just
    // the final brace. The whole text is valid and stays out.
    for (size_t cut = 0; cut < kGoldenSand.size(); ++cut) {
        bad.push_back({"cut at " + std::to_string(cut), std::string(kGoldenSand.substr(0, cut))});
    }
    // The fixed seed gives the same noise in each run, so a failing case can be found again by its
    // name.
    std::mt19937 rng(7);
    for (int i = 0; i < 20; ++i) {
        std::string noise(static_cast<size_t>(1 + rng() % 400), '\0');
        for (char& c : noise) {
            c = static_cast<char>(rng());
        }
        // Half of the noise follows a valid opening, which takes the reader into the tiles array
        // before it meets the random bytes.
        if (i % 2 == 0) {
            noise.insert(0, R"({"tiles":[)");
        }
        bad.push_back({"random bytes " + std::to_string(i), noise});
    }

    SandboxBoard sandbox(8);
    GridBoard& board = sandbox.board();
    board.InitMatrix(8, 6);
    board.ChangeTileElement(2, 2, ET::water);
    board.ChangeTileElement(5, 1, ET::bomb);
    // Slot 4 is set up by hand as live and held by the bomb, so that a refused load which had
    // already released the slots would show in the snapshot.
    board.Tile(5, 1).para1 = 4;
    board.IndexObjectScreens()[4] = true;
    board.PosXObjects()[4] = 5;
    const BoardState before = StateOf(board);
    for (const auto& [name, text] : bad) {
        std::string error;
        EXPECT_FALSE(Load(board, text, &error)) << name;
        EXPECT_NE(error, "") << name;
        const BoardState after = StateOf(board);
        // The first change ends the test, since the later texts would be compared on a board that
        // is no longer the one in the snapshot.
        ASSERT_EQ(after.cells, before.cells) << name;
        ASSERT_EQ(after.live, before.live) << name;
        ASSERT_EQ(after.posX, before.posX) << name;
    }
}

TEST(BoardSaveFormat, LoadSkipsTilesOffTheBoardAndLetsTheLastWin)
{
    SandboxBoard sandbox(9);
    GridBoard& board = sandbox.board();
    board.InitMatrix(4, 3);
    // The first four tiles lie just outside the left, bottom, right and top edges of the 4 by 3
    // board. The last two share the cell (2, 1), where the later water with para0 2 must replace
    // the sand.
    const std::string text = R"({"tiles":[{"x":-1,"y":0,"elementType":9},{"x":0,"y":-1,"elementType":9},)"
                             R"({"x":4,"y":0,"elementType":9},{"x":0,"y":3,"elementType":9},)"
                             R"({"x":2,"y":1,"elementType":9,"para0":1},{"x":2,"y":1,"elementType":1,"para0":2}]})";
    ASSERT_TRUE(Load(board, text));
    int32_t nonAir = 0;
    for (const BaseElement& cell : board.Tiles()) {
        // Adds one for each cell that is not air; the single one expected proves that no tile
        // outside was wrapped or clamped onto the board.
        nonAir += cell.elementType != ET::air;
    }
    EXPECT_EQ(nonAir, 1);
    EXPECT_EQ(board.Tile(2, 1).elementType, ET::water);
    EXPECT_EQ(board.Tile(2, 1).para0, 2);
}

TEST(BoardSaveFormat, LoadGivesFreshObjectSlots)
{
    SandboxBoard sandbox(10);
    GridBoard& board = sandbox.board();
    board.InitMatrix(40, 2);
    // A live slot from before the load, whose bomb the load replaces.
    board.ChangeTileElement(0, 0, ET::bomb);
    // Ties the bomb to slot 29. Its cell is missing from the text, so the load must clear it and
    // be free to give the slot to another object.
    board.Tile(0, 0).para1 = 29;
    board.IndexObjectScreens()[29] = true;

    // 32 saved objects: slot numbers that were never valid, two at one cell, one past the slots.
    std::string text = R"({"width":40,"height":2,"tiles":[)";
    const ET kinds[] = {ET::bomb, ET::meteor, ET::nuclearBomb};
    for (int32_t i = 0; i < 32; ++i) {
        // Entry 31 repeats x 30, so 32 entries fill 31 cells. The saved para1 values run from 500
        // to 531 and must not be taken over.
        text += R"({"x":)" + std::to_string(i == 31 ? 30 : i) + R"(,"y":1,"elementType":)" +
            std::to_string(static_cast<int>(kinds[i % 3])) + R"(,"para1":)" + std::to_string(500 + i) + "},";
    }
    // Sand is no slot kind, so its para1 is plain data and has to come back as 7.
    text += R"({"x":5,"y":0,"elementType":9,"para1":7}]})";
    ASSERT_TRUE(Load(board, text));

    for (int32_t x = 0; x < 31; ++x) {
        const BaseElement& cell = board.Tile(x, 1);
        ASSERT_TRUE(IsSlotKind(cell.elementType)) << x;
        // Slots are handed out from 0 along the row, so slot and x agree, and the slot arrays must
        // point back at the cell.
        if (x < kObjectSlotCount) {
            EXPECT_EQ(cell.para1, x);
            EXPECT_TRUE(board.IndexObjectScreens()[static_cast<size_t>(x)]);
            EXPECT_EQ(board.PosXObjects()[static_cast<size_t>(x)], x);
            EXPECT_EQ(board.PosYObjects()[static_cast<size_t>(x)], 1);
        } else {
            // An object that finds no free slot still loads, but is marked as having none.
            EXPECT_EQ(cell.para1, kNoObjectSlot);
        }
    }
    EXPECT_EQ(board.Tile(0, 0).elementType, ET::air);
    EXPECT_EQ(board.Tile(5, 0).para1, 7) << "other kinds keep para1";
}

TEST(BoardSaveFormat, WritingInPartsGivesTheSameText)
{
    std::mt19937 rng(5);
    ModelMatrixTile model{7, 3, {}};
    for (int i = 0; i < 23; ++i) {
        // Kinds start at 1 because air has no place in a save; 23 tiles use kinds 1 to 23.
        model.tiles.push_back(RandomCell(rng, static_cast<ET>(1 + i % 93)));
    }
    std::string whole;
    BoardSaveFormat::Write(model, whole);
    // Covers one part, uneven splits, one tile for each part and more parts than there are tiles.
    for (int parts : {1, 2, 5, 23, 40}) {
        std::vector<int> ran;
        // Old content must be replaced, not extended.
        std::string text = "old";
        BoardSaveFormat::Write(model, text, parts, [&](int count, const std::function<void(int)>& body) {
            // Last part first: no part may depend on another.
            for (int part = count - 1; part >= 0; --part) {
                ran.push_back(part);
                body(part);
            }
        });
        EXPECT_EQ(text, whole) << parts << " parts";
        // Write hands its parts to the runner twice and uses no more parts than tiles: 5 parts
        // give 10 calls, and 40 parts are cut to 23 and give 46.
        EXPECT_EQ(static_cast<int>(ran.size()), 2 * std::min(parts, 23)) << parts << " parts";
    }
    // With no tiles there is nothing to divide among the 8 parts, and the text must still be
    // complete.
    ModelMatrixTile empty{1, 1, {}};
    std::string text;
    BoardSaveFormat::Write(empty, text, 8, [](int count, const std::function<void(int)>& body) {
        for (int part = 0; part < count; ++part) {
            body(part);
        }
    });
    EXPECT_EQ(text, R"({"width":1,"height":1,"tiles":[]})");
}
