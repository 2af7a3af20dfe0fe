#pragma once

#include <cstdint>

#include "MainGame/Scripts/GameLogic/Grid/MoveFrame.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/LiquidSteps.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

// The liquid flow and the heat uptake, the steps every liquid cell runs on every visit. They are
// inlined into each liquid's rule, where the motion and heat numbers are constants: as calls
// they cost as much in entering and leaving as in their tests.

namespace LiquidFlowSteps {

using GD = GravityDirection;

inline constexpr int32_t kClimbPercent = 30;      // a level walk also starts when the cell above is free
inline constexpr int32_t kLavaNeighbourLoss = 30; // a lava neighbour passes on its heat less this

enum class WalkCell { Stop, Pass, Target };

// Read from the cell summaries, which hold the kind, density and Solid test of every record.
[[gnu::always_inline]] inline WalkCell Classify(const CellSummary& cell, const BaseElement& self, bool ownKindOnly)
{
    if (cell.solid || cell.density > self.density) {
        return WalkCell::Stop;
    }
    if (cell.density == self.density) {
        return !ownKindOnly || cell.kind == static_cast<uint8_t>(self.elementType) ? WalkCell::Pass : WalkCell::Stop;
    }
    return WalkCell::Target;
}

// The flow changes only the three timers of the visited copy and reads only the summaries of
// other cells, never the visited cell's own record: so its stores wait until the end of the
// flow, where a cell that stayed stores its three timers, and a swap writes the whole copy
// anyway. The board ends as with a store after each step.

// Swaps with `target` unless it is kOffBoard.
[[gnu::always_inline]] inline bool MoveTo(VisitContext& ctx, int32_t target)
{
    if (target == VisitContext::kOffBoard) {
        return false;
    }
    ctx.SwapWithNeighbourAsStored<&BaseElement::para0, &BaseElement::para1, &BaseElement::para2>(target);
    return true;
}

// The first of two neighbours, in a drawn order, that the visited cell can displace.
[[gnu::always_inline]] inline bool MoveToFirstOf(VisitContext& ctx, const MoveFrame& frame, GD a, GD b)
{
    const bool aFirst = ctx.DrawPercent() < 50;
    int32_t target = frame.Displaceable(aFirst ? a : b);
    if (target == VisitContext::kOffBoard) {
        target = frame.Displaceable(aFirst ? b : a);
    }
    return MoveTo(ctx, target);
}

// The fall on para0 (counted down already): when it ran out, re-arm it and move Down.
[[gnu::always_inline]] inline bool FallStep(VisitContext& ctx, const MoveFrame& frame, const LiquidMotion& motion)
{
    BaseElement& self = ctx.visited;
    if (self.para0 > 0) {
        return false;
    }
    ctx.ReArm(self.para0, motion.minDelayFall, motion.maxDelayFall);
    return MoveTo(ctx, frame.Displaceable(GD::Down));
}

// The diagonal-then-sideways move on the spill timer para2.
[[gnu::always_inline]] inline bool SpillStep(VisitContext& ctx, const MoveFrame& frame, const LiquidMotion& motion)
{
    BaseElement& self = ctx.visited;
    if (!VisitContext::CountDown(self.para2)) {
        return false;
    }
    self.para2 = ctx.DrawInt(motion.minDelayMoveDiagonal, motion.maxDelayMoveDiagonal) * motion.spillScale;
    return MoveToFirstOf(ctx, frame, GD::DownLeft, GD::DownRight) || MoveToFirstOf(ctx, frame, GD::Left, GD::Right);
}

// The levelling move on the cross timer para1: the opening test and the walk along the row
// beneath the cell to the first lighter cell.
[[gnu::always_inline]] inline bool CrossStep(VisitContext& ctx, const MoveFrame& frame, const LiquidMotion& motion)
{
    BaseElement& self = ctx.visited;
    if (!VisitContext::CountDown(self.para1)) {
        return false;
    }
    const int32_t draw = ctx.DrawInt(motion.minDelayMoveCross, motion.maxDelayMoveCross);
    self.para1 = motion.crossScale == 1.0f ? draw : RoundHalfEven(motion.crossScale * static_cast<float>(draw));

    // The walk starts only from a body of the visited cell's own density.
    const int32_t down = frame.Neighbour(GD::Down);
    if (down < 0 || frame.Summary(down).density != self.density) {
        return false;
    }

    bool open = frame.CanDisplace(frame.Neighbour(GD::Left)) || frame.CanDisplace(frame.Neighbour(GD::Right));
    if (!motion.ownKindLevel && ctx.DrawPercent() < kClimbPercent && frame.CanDisplace(frame.Neighbour(GD::Up))) {
        open = true;
    }
    if (!open) {
        return false;
    }

    const Vector2Int downOffset = frame.Offset(GD::Down);
    const int32_t rowY = frame.Y() + downOffset.y;
    const int32_t downX = frame.X() + downOffset.x;
    const int32_t firstStep = ctx.DrawPercent() < 50 ? frame.Offset(GD::Left).x : frame.Offset(GD::Right).x;

    // Walks from column `from` (not itself examined) in steps of `step`; returns the target's
    // index, or kOffBoard with `lastPassed` set to the last column passed over.
    const auto walk = [&](int32_t from, int32_t step, int32_t& lastPassed) {
        lastPassed = from;
        for (int32_t px = from + step;; px += step) {
            const int32_t n = frame.IndexAt(px, rowY);
            if (n < 0) {
                return VisitContext::kOffBoard;
            }
            switch (Classify(frame.Summary(n), self, motion.ownKindLevel)) {
            case WalkCell::Stop: return VisitContext::kOffBoard;
            case WalkCell::Pass: lastPassed = px; break;
            case WalkCell::Target: return n;
            }
        }
    };

    int32_t lastPassed = downX;
    int32_t target = walk(downX, firstStep, lastPassed);
    if (target < 0) {
        // Back across the run of equal-density cells and on beyond it.
        int32_t unused = 0;
        target = walk(lastPassed, -firstStep, unused);
    }
    return MoveTo(ctx, target);
}

} // namespace LiquidFlowSteps

// Fall (para0), spill (para2: diagonally, then sideways), cross (para1: the opening test and the
// walk along the row beneath the cell to the first lighter cell). With countFall false para0
// was already counted down by the rule. True when the cell moved.
[[gnu::always_inline]] inline bool LiquidFlow(VisitContext& ctx, const LiquidMotion& motion, bool countFall = true)
{
    using namespace LiquidFlowSteps;
    const MoveFrame frame(ctx);
    if (countFall) {
        VisitContext::CountDown(ctx.visited.para0);
    }
    if (FallStep(ctx, frame, motion) || SpillStep(ctx, frame, motion) || CrossStep(ctx, frame, motion)) {
        return true;
    }
    ctx.StoreVisitedPara(&BaseElement::para0);
    ctx.StoreVisitedPara(&BaseElement::para1);
    ctx.StoreVisitedPara(&BaseElement::para2);
    return false;
}

// The heat timer paraConductivity; when it runs out the ring neighbours heat the cell. Then the
// cooling of every visit, and the store. Starts with the board holding the visited copy.
[[gnu::always_inline]] inline void HeatUptake(VisitContext& ctx, const HeatNumbers& numbers)
{
    BaseElement& self = ctx.visited;
    if (VisitContext::CountDown(self.paraConductivity)) {
        self.paraConductivity = self.thermalConductivity;
        // Every cell of a liquid body scans in the same frame: read the kinds and temperatures
        // from the summaries, not the neighbours' records.
        const CellSummary* const summaries = ctx.Job().cellSummaries;
        ctx.ScanRing([&](int32_t n, int32_t) {
            const CellSummary& other = summaries[n];
            const int32_t temperature =
                other.temperature != CellSummary::kFarTemperature ? other.temperature : ctx.Cell(n).temperature;
            const ElementType kind =
                other.kind != CellSummary::kNoKind ? static_cast<ElementType>(other.kind) : ctx.Cell(n).elementType;
            if (temperature >= numbers.hotFrom && temperature > self.temperature) {
                self.temperature = temperature - numbers.hotDrop;
            }
            if (kind == ElementType::fire || (numbers.flameIsFire && kind == ElementType::flame)) {
                self.temperature = numbers.fireTemperature;
            } else if (kind == ElementType::lava) {
                self.temperature = temperature - LiquidFlowSteps::kLavaNeighbourLoss;
            }
            if (numbers.thunderSets && kind == ElementType::thunder) {
                self.temperature = temperature;
            }
            return false;
        });
    }
    if (self.temperature >= numbers.coolFrom) {
        self.temperature -= numbers.coolBy;
    }
    // Only the heat timer and the temperature changed since the board last held the copy.
    ctx.StoreVisitedPara(&BaseElement::paraConductivity);
    ctx.StoreVisitedPara(&BaseElement::temperature);
}
