#pragma once

#include <cstdint>

#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

// Small steps shared by the plant, creature and rot rules.
namespace GardenSteps {

// A palette entry named by a fixed or computed index. Palettes are validated for the entries
// the rules use; an index that only a damaged record could produce takes the nearest entry.
inline Color32 Entry(const PaletteView& palette, int32_t k)
{
    if (k >= palette.length) {
        k = palette.length - 1;
    }
    return palette[k < 0 ? 0 : k];
}

// Re-types the visited copy with a given colour (no draw) and stores it.
inline void RetypeVisited(VisitContext& ctx, ElementType kind, Color32 colour)
{
    ctx.visited.SetBaseInfo(kind, colour);
    ctx.StoreVisited();
}

// Re-types cell n with a given colour (no draw) and stores it.
inline BaseElement& RetypeCell(VisitContext& ctx, int32_t n, ElementType kind, Color32 colour)
{
    BaseElement& cell = ctx.ReadNeighbour(n);
    cell.SetBaseInfo(kind, colour);
    return cell;
}

inline SubstanceState StateAt(const VisitContext& ctx, int32_t n)
{
    return ctx.Cell(n).substanceState;
}

inline bool IsLiquidOrGas(const VisitContext& ctx, int32_t n)
{
    const SubstanceState state = StateAt(ctx, n);
    return state == SubstanceState::Liquid || state == SubstanceState::Gas;
}

// The first ring neighbour (in ring order) that is burning, or kOffBoard.
inline int32_t FirstBurningNeighbour(VisitContext& ctx)
{
    int32_t found = VisitContext::kOffBoard;
    ctx.ScanRing([&](int32_t n, int32_t) {
        if (ctx.Cell(n).isFire) {
            found = n;
            return true;
        }
        return false;
    });
    return found;
}

// A plant part beside a burning cell becomes wood of its own colour. True when it did.
inline bool CatchFire(VisitContext& ctx)
{
    if (FirstBurningNeighbour(ctx) == VisitContext::kOffBoard) {
        return false;
    }
    RetypeVisited(ctx, ElementType::treeWood, ctx.visited.color);
    return true;
}

// The growing cell moves into n and leaves treeWood of `colour` in its old place.
inline void GrowMove(VisitContext& ctx, int32_t n, Color32 colour)
{
    RetypeCell(ctx, n, ElementType::treeWood, colour);
    ctx.StoreNeighbour();
    ctx.SwapWithNeighbour(n);
}

// The ring neighbour of loop step i with a fresh draw: entry (i + DrawInt(0, 80)) mod 8.
inline int32_t FreshRingNeighbour(VisitContext& ctx, int32_t i)
{
    return ctx.RingNeighbour((i + ctx.DrawInt(0, 80)) % 8);
}

} // namespace GardenSteps
