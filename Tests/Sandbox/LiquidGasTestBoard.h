#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Bench/SandboxBoards/SandboxBoards.h"
#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"
#include "MainGame/Scripts/GameLogic/Grid/XorShift32.h"

// The words a visit draws, in the toolkit's terms.
class VisitDraws {
public:
    explicit VisitDraws(int32_t seed) : stream_(static_cast<uint32_t>(seed)) {}
    int32_t DrawInt(int32_t min, int32_t max) { return stream_.DrawInt(min, max); }
    int32_t DrawPercent() { return stream_.DrawInt(0, 100); }

private:
    XorShift32 stream_;
};

// A small board on which single visits of one cell are run with a chosen frame number and
// step, so that a test knows every word the visit draws.
class RuleTestBoard {
public:
    RuleTestBoard(int32_t width, int32_t height) : sandbox_(1) { board().InitMatrix(width, height); }

    GridBoard& board() { return sandbox_.board(); }
    // The palettes the rules draw from.
    JobPalettes Palettes() { return board().MakeJob(); }

    // Types the cell (with a palette colour) and gives writable access to it until the next visit.
    BaseElement& Put(int32_t x, int32_t y, ElementType kind)
    {
        board().ChangeTileElement(x, y, kind);
        return board().Tile(x, y);
    }
    BaseElement& Put(int32_t x, int32_t y, ElementType kind, Color32 colour)
    {
        board().ChangeTileElement(x, y, kind, colour);
        return board().Tile(x, y);
    }
    // Rows from the top, one character per cell (see `legend`).
    void Paint(const std::vector<std::string>& rows, const std::function<ElementType(char)>& legend)
    {
        const auto height = static_cast<int32_t>(rows.size());
        for (int32_t row = 0; row < height; ++row) {
            for (int32_t x = 0; x < static_cast<int32_t>(rows[static_cast<size_t>(row)].size()); ++x) {
                Put(x, height - 1 - row, legend(rows[static_cast<size_t>(row)][static_cast<size_t>(x)]));
            }
        }
    }
    const BaseElement& At(int32_t x, int32_t y) { return board().Tiles()[static_cast<size_t>(x + y * board().Width())]; }
    ElementType KindAt(int32_t x, int32_t y) { return At(x, y).elementType; }

    // One visit of the cell at (x, y), as step `step` of the frame `rdNumber`.
    void Visit(int32_t x, int32_t y, int32_t rdNumber = 1, int32_t step = 0)
    {
        TranformationTileJob job = board().MakeJob();
        job.rdNumber = rdNumber;
        VisitContext ctx(job);
        ctx.Begin(step, x + y * board().Width());
        if (RuleFn rule = RuleTable::Default().Get(ctx.visited.elementType)) {
            rule(ctx);
        }
    }

    // The stream a visit of frame `rdNumber`, step 0, draws from.
    static VisitDraws Draws(int32_t rdNumber) { return VisitDraws(rdNumber); }

    // The first frame number from 1 whose visit stream satisfies `accept`.
    static int32_t FindFrame(const std::function<bool(VisitDraws&)>& accept)
    {
        for (int32_t rd = 1; rd < 1000000; ++rd) {
            VisitDraws draws = Draws(rd);
            if (accept(draws)) {
                return rd;
            }
        }
        return -1;
    }

private:
    SandboxBoard sandbox_;
};
