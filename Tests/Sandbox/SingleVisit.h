#pragma once

#include <cstdint>
#include <initializer_list>

#include "Bench/SandboxBoards/SandboxBoards.h"
#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"
#include "MainGame/Scripts/GameLogic/Grid/XorShift32.h"

// A small board of air on which a test types cells and runs single visits of the pass's rules.
class SingleVisitBoard {
public:
    SingleVisitBoard(int32_t width, int32_t height) : sandbox_(1) { sandbox_.board().InitMatrix(width, height); }

    GridBoard& board() { return sandbox_.board(); }
    const BaseElement& At(int32_t x, int32_t y) { return board().Tile(x, y); }
    BaseElement& Put(int32_t x, int32_t y, ElementType kind)
    {
        board().ChangeTileElement(x, y, kind);
        return board().Tile(x, y);
    }

    // One visit of the cell at (x, y) as step `step` of a pass with frame number `rdNumber`.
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

    int32_t Count(ElementType kind)
    {
        int32_t count = 0;
        for (const BaseElement& cell : board().Tiles()) {
            count += cell.elementType == kind ? 1 : 0;
        }
        return count;
    }

    // The first cell of `kind` in board order, or null.
    const BaseElement* Find(ElementType kind)
    {
        for (const BaseElement& cell : board().Tiles()) {
            if (cell.elementType == kind) {
                return &cell;
            }
        }
        return nullptr;
    }

    // Takes slot k for the cell at (x, y) as the placing tool does.
    void GiveSlot(int32_t x, int32_t y, int32_t k)
    {
        board().IndexObjectScreens()[static_cast<size_t>(k)] = true;
        board().PosXObjects()[static_cast<size_t>(k)] = x;
        board().PosYObjects()[static_cast<size_t>(k)] = y;
        board().Tile(x, y).para1 = k;
    }

private:
    SandboxBoard sandbox_;
};

// The first frame number at or after `from` whose visit stream (step 0) starts with a percent
// draw that `accept` takes.
template <class Accept>
int32_t FrameWithFirstPercent(Accept accept, int32_t from = 1)
{
    for (int32_t rd = from;; ++rd) {
        XorShift32 stream(static_cast<uint32_t>(rd));
        if (accept(stream.DrawInt(0, 100))) {
            return rd;
        }
    }
}
