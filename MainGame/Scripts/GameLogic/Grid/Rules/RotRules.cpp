/*
 * Runs the life cycles of rot, mushrooms and a floating hyacinth, one visited cell at a time. Rot
 * infects neighbours and sheds spores that start new rot; mushrooms shed the same spores; a
 * hyacinth seed floats, sprouts, grows into a plant and drops new seeds. The rules mostly share
 * one pattern: react to fire or salt first, count down timers kept in the para fields, then act
 * and re-arm. The visited cell is worked on as a copy, so its changes must be stored before other
 * code reads that cell from the board.
 */
#include <algorithm>
#include <cstdint>

#include "MainGame/Scripts/ElementConfig/HyacinthConfig.h"
#include "MainGame/Scripts/ElementConfig/HyacinthSeedConfig.h"
#include "MainGame/Scripts/ElementConfig/MushroomConfig.h"
#include "MainGame/Scripts/ElementConfig/RotConfig.h"
#include "MainGame/Scripts/ElementConfig/RotSporeConfig.h"
#include "MainGame/Scripts/ElementConfig/SproutHyacinthConfig.h"
#include "MainGame/Scripts/ElementConfig/SproutMushroomConfig.h"
#include "MainGame/Scripts/GameLogic/Grid/MatrixUltilFunction.h"
#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/FamilyRules.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/GardenSteps.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

namespace {

using ET = ElementType;
using GD = GravityDirection;
using namespace GardenSteps;

// One neighbour of these kinds is enough to make rot dormant.
bool IsCold(ET kind)
{
    return kind == ET::ice || kind == ET::snow || kind == ET::liquidNitrogen || kind == ET::Nitrogen ||
        kind == ET::freezeSolid;
}

// Stricter than IsGasAt: spores and seeds take the place of air alone, while growing plants may
// replace any gas. The off-board test must come first, as KindAt needs a real index.
bool IsAir(const VisitContext& ctx, int32_t n)
{
    return n != VisitContext::kOffBoard && ctx.KindAt(n) == ET::air;
}

bool IsGasAt(const VisitContext& ctx, int32_t n)
{
    return n != VisitContext::kOffBoard && StateAt(ctx, n) == SubstanceState::Gas;
}

// Counts the sprout as well as the grown cells, so a plant that is still growing moves as one;
// loose seeds are not part of it.
bool IsHyacinthPlant(ET kind)
{
    return kind == ET::sproutHyacinth || kind == ET::hyacinth;
}

// Re-types the visited cell with a colour drawn from `palette`, ending the visit.
void Become(VisitContext& ctx, ET kind, const PaletteView& palette)
{
    ctx.Retype(kind, palette);
    ctx.EndVisit();
}

// Cell n becomes rot that remembers the kind and colour it rotted from.
void RotCell(VisitContext& ctx, int32_t n, int32_t moisture)
{
    BaseElement& cell = ctx.ReadNeighbour(n);
    // Kind and colour are saved before SetBaseInfo overwrites them; Cure needs both to bring the
    // cell back.
    const ET kind = cell.elementType;
    const Color32 colour = cell.color;
    cell.SetBaseInfo(ET::rot, ctx.DrawColour(ctx.Job().Color32Rot));
    cell.para0 = static_cast<int32_t>(kind);
    cell.para2 = moisture;
    cell.para5 = colour.r;
    cell.para6 = colour.g;
    cell.para7 = colour.b;
    ctx.StoreNeighbour();
}

// Cell n becomes a rot spore (a drawn colour) when it is air.
void ShedSpore(VisitContext& ctx, int32_t n)
{
    ctx.RetypeNeighbour(n, ET::rotSpore, ctx.Job().Color32RotSpore);
}

// --- rot -----------------------------------------------------------------------------------

// Salt brings back what the rot came from, when it came from something rot can take.
void Cure(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    const auto origin = static_cast<ET>(self.para0);
    // A para0 below 1 means no origin was recorded. The second test keeps a number that is not a
    // kind able to rot from being turned into a cell; both cases end as soil.
    if (self.para0 >= 1 && MatrixUltilFunction::CheckElementCanRot(origin)) {
        // Only red, green and blue were kept, so the restored colour is made fully opaque.
        const Color32 colour{static_cast<uint8_t>(self.para5), static_cast<uint8_t>(self.para6),
            static_cast<uint8_t>(self.para7), 255};
        return RetypeVisited(ctx, origin, colour);
    }
    Become(ctx, ET::soil, ctx.Job().Color32Soil);
}

// Settles the fate of one rot cell in a fixed order: fire, salt, cold, water, age, spreading, then
// spores. para1 times spreading, para2 holds moisture, para3 is the remaining life and para4 times
// the spores.
void RotRule(VisitContext& ctx)
{
    using C = RotConfig;
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();

    // The scan only notes the outcome; it is carried out afterwards because Become and Cure end
    // the visit.
    enum class Outcome { None, Burnt, Cured };
    Outcome outcome = Outcome::None;
    bool wet = false;
    bool cold = false;
    // Fire and a successful salt draw both stop the scan, so whichever comes first in ring order
    // decides. Water and cold only set flags, since a later neighbour may still burn or cure the
    // cell.
    ctx.ScanRing([&](int32_t n, int32_t) {
        if (ctx.Cell(n).isFire) {
            outcome = Outcome::Burnt;
            return true;
        }
        const ET kind = ctx.KindAt(n);
        if (kind == ET::NaCl) {
            // Each salt neighbour gets its own draw, so more salt around the cell makes a cure
            // more likely.
            if (ctx.DrawPercent() < C::PercentCureSalt) {
                outcome = Outcome::Cured;
                return true;
            }
        } else if (kind == ET::water) {
            wet = true;
        } else if (IsCold(kind)) {
            cold = true;
        }
        return false;
    });
    if (outcome == Outcome::Burnt) {
        return Become(ctx, ET::ash, palettes.Color32Ash);
    }
    if (outcome == Outcome::Cured) {
        return Cure(ctx);
    }
    // Tested before the water flag is used, so water beside cold rot does not refill its moisture.
    if (cold) {
        return ctx.EndVisit(); // dormant: nothing counts down
    }
    if (wet) {
        self.para2 = C::MoistureFull;
    }
    // Ageing goes on even without moisture, so dry rot still turns to soil in the end.
    VisitContext::CountDown(self.para3);
    ctx.StoreVisited();
    if (self.para3 <= 0) {
        return Become(ctx, ET::soil, palettes.Color32Soil);
    }
    if (self.para2 < 1) {
        return ctx.EndVisit();
    }

    // Spreading: each new rot costs a unit of moisture and inherits one less.
    VisitContext::CountDown(self.para1);
    ctx.StoreVisited();
    if (self.para1 <= 0) {
        // Re-armed before the chance is drawn, so a failed draw also waits out a full delay.
        ctx.ReArm(self.para1, C::MinDelaySpread, C::MaxDelaySpread);
        ctx.StoreVisited();
        if (ctx.DrawPercent() < C::PercentSpread) {
            // Takes the first neighbour in ring order that can rot and then stops, so a firing
            // makes at most one new rot cell.
            for (int32_t i = 0; i < 8; ++i) {
                const int32_t n = FreshRingNeighbour(ctx, i);
                if (n == VisitContext::kOffBoard || !MatrixUltilFunction::CheckElementCanRot(ctx.KindAt(n))) {
                    continue;
                }
                // With a moisture of 3, the new rot starts at 2 and this cell drops to 2 as well.
                // The chain therefore runs dry unless water refills it.
                RotCell(ctx, n, self.para2 - 1);
                self.para2 -= 1;
                ctx.StoreVisited();
                break;
            }
        }
    }
    // Checked again because spreading may just have used the last unit: from a moisture of 1 both
    // cells end at 0, and no spore follows.
    if (self.para2 < 1) {
        return ctx.EndVisit();
    }

    // Spores, each also costing a unit of moisture.
    VisitContext::CountDown(self.para4);
    ctx.StoreVisited();
    if (self.para4 > 0) {
        return ctx.EndVisit();
    }
    ctx.ReArm(self.para4, C::MinDelaySpore, C::MaxDelaySpore);
    ctx.StoreVisited();
    if (ctx.DrawPercent() < C::PercentSpore) {
        // One neighbour is picked at random; if it is not air, no spore is shed and no moisture is
        // spent.
        const int32_t n = ctx.NeighbourIndex(ctx.DrawRingNeighbour());
        if (IsAir(ctx, n)) {
            ShedSpore(ctx, n);
            self.para2 -= 1;
            ctx.StoreVisited();
        }
    }
    ctx.EndVisit();
}

// --- rot spore -----------------------------------------------------------------------------

void RotSporeRule(VisitContext& ctx)
{
    using C = RotSporeConfig;
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    const Color32 air = palettes.Color32Air[0];

    VisitContext::CountDown(self.para3);
    ctx.StoreVisited();
    if (self.para3 <= 0) {
        return RetypeVisited(ctx, ET::air, air);
    }
    // Neighbours are handled in ring order and the first one that settles the matter ends the
    // visit, so a spore may infect one cell before it would reach fire or salt further round.
    for (int32_t i = 0; i < 8; ++i) {
        const int32_t n = FreshRingNeighbour(ctx, i);
        if (n == VisitContext::kOffBoard) {
            continue;
        }
        const ET kind = ctx.KindAt(n);
        if (ctx.Cell(n).isFire || kind == ET::NaCl) {
            return RetypeVisited(ctx, ET::air, air);
        }
        // The chance is drawn only for neighbours that can rot. On success the spore is used up,
        // and the new rot starts with the moisture set for spores instead of a parent's share.
        if (MatrixUltilFunction::CheckElementCanRot(kind) && ctx.DrawPercent() < C::PercentStick) {
            RotCell(ctx, n, RotConfig::MoistureSpore);
            return RetypeVisited(ctx, ET::air, air);
        }
    }

    VisitContext::CountDown(self.para0);
    ctx.StoreVisited();
    if (self.para0 > 0) {
        return ctx.EndVisit();
    }
    ctx.ReArm(self.para0, C::MinDelayMove, C::MaxDelayMove);
    ctx.StoreVisited();
    // 35 % up, 40 % sideways, 25 % down.
    static constexpr GD kUp[3] = {GD::Up, GD::UpLeft, GD::UpRight};
    static constexpr GD kSide[2] = {GD::Left, GD::Right};
    static constexpr GD kDown[3] = {GD::Down, GD::DownLeft, GD::DownRight};
    const int32_t p = ctx.DrawPercent();
    // The thresholds are cumulative: a draw of 34 goes up, 35 to 74 goes sideways and 75 or more
    // goes down. A second draw picks the exact cell within that group.
    const GD direction = p < C::PercentFloatUp ? kUp[ctx.DrawInt(0, 3)]
        : p < C::PercentDrift                  ? kSide[ctx.DrawInt(0, 2)]
                                               : kDown[ctx.DrawInt(0, 3)];
    const int32_t n = ctx.Neighbour(direction);
    // A move into anything but air is dropped; the timer is already re-armed, so the spore waits
    // for its next turn.
    if (IsAir(ctx, n)) {
        ctx.SwapWithNeighbour(n);
    }
    ctx.EndVisit();
}

// --- mushrooms -----------------------------------------------------------------------------

bool BurnsToAsh(VisitContext& ctx)
{
    if (FirstBurningNeighbour(ctx) == VisitContext::kOffBoard) {
        return false;
    }
    ctx.Retype(ET::ash, ctx.Job().Color32Ash);
    return true;
}

// The cells of row y + dy for dx in [−r, r], limited to the board: cells beyond its edges are
// skipped anyway, and a damaged width cannot make the loop long.
template <class F>
void ForRowCells(VisitContext& ctx, int32_t r, F&& f)
{
    if (r < 0) {
        return;
    }
    // For x = 1, r = 3 and a width of 10 this gives dx from −1 to 3, so the loop can never run
    // longer than the board is wide.
    const int32_t from = std::max(-r, -ctx.X());
    const int32_t to = std::min(r, ctx.Width() - 1 - ctx.X());
    for (int32_t dx = from; dx <= to; ++dx) {
        f(dx);
    }
}

// The sprouts' shared opening: burning ends the visit, else the grow timer counts down; when it
// runs out it re-arms and one growth step (para1) is spent. True when this visit grows.
template <class C>
bool SproutGrows(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    // Returns false for a burnt sprout too, so the callers simply end the visit and cannot grow a
    // cell that is now ash.
    if (BurnsToAsh(ctx)) {
        return false;
    }
    VisitContext::CountDown(self.para0);
    ctx.StoreVisited();
    if (self.para0 > 0) {
        return false;
    }
    ctx.ReArm(self.para0, C::MinDelayGrow, C::MaxDelayGrow);
    // Starting from a para1 of 3 and with room above, the sprout climbs when it falls to 2 and to
    // 1, and makes its top when it reaches 0.
    self.para1 -= 1;
    ctx.StoreVisited();
    return true;
}

void SproutMushroomRule(VisitContext& ctx)
{
    using C = SproutMushroomConfig;
    BaseElement& self = ctx.visited;
    const PaletteView& mushroom = ctx.Job().Color32Mushroom;
    if (!SproutGrows<C>(ctx)) {
        return ctx.EndVisit();
    }

    if (self.para1 > 0) {
        // The stem: climb and leave a stem cell, or, under a ceiling, make the cap next time.
        const int32_t up = ctx.Neighbour(GD::Up);
        if (IsGasAt(ctx, up)) {
            RetypeCell(ctx, up, ET::mushroom, mushroom[ctx.DrawInt(0, 2)]);
            ctx.StoreNeighbour();
            // The cell above was made a stem first, so the swap leaves that stem in the old place
            // and carries the sprout, with its timers, one cell up.
            ctx.SwapWithNeighbour(up);
        } else {
            // The next growth step takes this to −1, which is no longer above 0 and so leads to
            // the cap.
            self.para1 = 0;
            ctx.StoreVisited();
        }
        return ctx.EndVisit();
    }

    // The cap: 2r + 1 cells wide on the sprout's row, 2r − 1 on the row above.
    const int32_t r = self.para2;
    ForRowCells(ctx, r, [&](int32_t dx) {
        // The middle cell is the sprout itself, which is re-typed after the loop, so it is marked
        // as off the board here.
        const int32_t below = dx == 0 ? VisitContext::kOffBoard : ctx.IndexAt(ctx.X() + dx, ctx.Y());
        if (IsGasAt(ctx, below)) {
            // Cap cells use palette entries 2 and 3, while the stem uses 0 and 1. Cells that do
            // not hold gas are left as they are, so the cap forms around obstacles.
            RetypeCell(ctx, below, ET::mushroom, mushroom[2 + ctx.DrawInt(0, 2)]);
            ctx.StoreNeighbour();
        }
        const int32_t above = (dx < 0 ? -dx : dx) < r ? ctx.IndexAt(ctx.X() + dx, ctx.Y() + 1) : VisitContext::kOffBoard;
        if (IsGasAt(ctx, above)) {
            RetypeCell(ctx, above, ET::mushroom, mushroom[2 + ctx.DrawInt(0, 2)]);
            ctx.StoreNeighbour();
        }
    });
    RetypeVisited(ctx, ET::mushroom, mushroom[2 + ctx.DrawInt(0, 2)]);
    ctx.EndVisit();
}

// A mushroom sheds spores on the para0 timer until para1, its remaining life, runs out. Fire is
// tested first, so a burning mushroom bursts whatever its timers say.
void MushroomRule(VisitContext& ctx)
{
    using C = MushroomConfig;
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    if (FirstBurningNeighbour(ctx) != VisitContext::kOffBoard) {
        // Bursts: spores into the air around it, ash where it stood.
        ctx.ScanRing([&](int32_t n, int32_t) {
            // Air is tested before the draw, so each air cell in the ring has its own chance and
            // other cells use no draw.
            if (IsAir(ctx, n) && ctx.DrawPercent() < C::PercentSpore) {
                ShedSpore(ctx, n);
            }
            return false;
        });
        return Become(ctx, ET::ash, palettes.Color32Ash);
    }
    VisitContext::CountDown(self.para0);
    VisitContext::CountDown(self.para1);
    ctx.StoreVisited();
    // The end of life is handled before spores, so a mushroom whose two timers run out together
    // turns to soil without shedding.
    if (self.para1 <= 0) {
        return Become(ctx, ET::soil, palettes.Color32Soil);
    }
    if (self.para0 > 0) {
        return ctx.EndVisit();
    }
    ctx.ReArm(self.para0, C::MinDelaySpore, C::MaxDelaySpore);
    ctx.StoreVisited();
    if (ctx.DrawPercent() < C::PercentSpore) {
        const int32_t n = ctx.NeighbourIndex(ctx.DrawRingNeighbour());
        if (IsAir(ctx, n)) {
            ShedSpore(ctx, n);
        }
    }
    ctx.EndVisit();
}

// --- water hyacinth ------------------------------------------------------------------------

bool IsDenserLiquid(const VisitContext& ctx, int32_t n)
{
    const BaseElement& other = ctx.Cell(n);
    return other.substanceState == SubstanceState::Liquid && other.density > ctx.visited.density;
}

// Lets the seed fall through gas, rise through denser liquid and sprout once it floats at the
// surface. para0 limits how often it moves; para2 is the time it must float before sprouting.
void HyacinthSeedRule(VisitContext& ctx)
{
    using C = HyacinthSeedConfig;
    BaseElement& self = ctx.visited;
    if (BurnsToAsh(ctx)) {
        return ctx.EndVisit();
    }
    VisitContext::CountDown(self.para0);
    ctx.StoreVisited();

    const int32_t down = ctx.Neighbour(GD::Down);
    // On the bottom row there is nothing to fall into or float on, so the seed just waits.
    if (down == VisitContext::kOffBoard) {
        return ctx.EndVisit();
    }
    if (StateAt(ctx, down) == SubstanceState::Gas) {
        if (self.para0 <= 0) {
            ctx.ReArm(self.para0, C::MinDelayMove, C::MaxDelayMove);
            ctx.SwapWithNeighbour(down);
        }
        return ctx.EndVisit();
    }
    // On solid ground, or on a liquid that is not denser, the seed neither moves nor counts
    // towards sprouting.
    if (!IsDenserLiquid(ctx, down)) {
        return ctx.EndVisit();
    }
    const int32_t up = ctx.Neighbour(GD::Up);
    // The top edge of the board counts as open surface, so a seed there may sprout.
    if (up != VisitContext::kOffBoard && !IsGasAt(ctx, up)) {
        // Under the surface: rise through a denser liquid.
        if (IsDenserLiquid(ctx, up) && self.para0 <= 0) {
            ctx.ReArm(self.para0, C::MinDelayMove, C::MaxDelayMove);
            ctx.SwapWithNeighbour(up);
        }
        return ctx.EndVisit();
    }
    // Floating at the surface.
    VisitContext::CountDown(self.para2);
    ctx.StoreVisited();
    if (self.para2 <= 0) {
        self.SetBaseInfo(ET::sproutHyacinth, ctx.Job().Color32Hyacinth[0]);
        // Marks this cell as the base of the plant, the one cell that later does the floating for
        // all of it. It is set after SetBaseInfo, which resets the cell.
        self.para3 = 1;
        ctx.StoreVisited();
    }
    ctx.EndVisit();
}

// Grows like the mushroom sprout, but also has to keep track of the base flag in para3, since the
// sprout climbs away from the cell where it began.
void SproutHyacinthRule(VisitContext& ctx)
{
    using C = SproutHyacinthConfig;
    BaseElement& self = ctx.visited;
    const PaletteView& hyacinth = ctx.Job().Color32Hyacinth;
    if (!SproutGrows<C>(ctx)) {
        return ctx.EndVisit();
    }

    if (self.para1 > 0) {
        // The stem; the base flag stays with the lowest stem cell.
        const int32_t up = ctx.Neighbour(GD::Up);
        if (IsGasAt(ctx, up)) {
            BaseElement& stem = RetypeCell(ctx, up, ET::hyacinth, hyacinth[ctx.DrawInt(0, 2)]);
            // On the first climb the flag passes to the new stem, and the swap puts that stem in
            // the lowest place. Later climbs find the flag at 0 and hand nothing on.
            if (self.para3 == 1) {
                stem.para3 = 1;
                self.para3 = 0;
            }
            ctx.StoreNeighbour();
            ctx.SwapWithNeighbour(up);
        } else {
            // Blocked above: the stem ends here and the next growth step makes the leaves and
            // flower.
            self.para1 = 0;
            ctx.StoreVisited();
        }
        return ctx.EndVisit();
    }

    // Leaves on both sides, a flower above, and the sprout itself flowers.
    const int32_t base = self.para3;
    ForRowCells(ctx, self.para2, [&](int32_t dx) {
        const int32_t n = dx == 0 ? VisitContext::kOffBoard : ctx.IndexAt(ctx.X() + dx, ctx.Y());
        if (IsGasAt(ctx, n)) {
            // Leaves take the stem colours, entries 0 and 1; the flowers use entries 2 and 3.
            RetypeCell(ctx, n, ET::hyacinth, hyacinth[ctx.DrawInt(0, 2)]);
            ctx.StoreNeighbour();
        }
    });
    const int32_t up = ctx.Neighbour(GD::Up);
    if (IsGasAt(ctx, up)) {
        RetypeCell(ctx, up, ET::hyacinth, hyacinth[2 + ctx.DrawInt(0, 2)]);
        ctx.StoreNeighbour();
    }
    self.SetBaseInfo(ET::hyacinth, hyacinth[2 + ctx.DrawInt(0, 2)]);
    self.para3 = base;
    ctx.StoreVisited();
    ctx.EndVisit();
}

// Cells a and b (neither the visited copy's business any more) exchange places.
void ExchangeCells(VisitContext& ctx, int32_t a, int32_t b)
{
    // Both cells are copied out first, since writing one place would otherwise lose what it held.
    BaseElement first = ctx.Cell(a);
    BaseElement second = ctx.Cell(b);
    const int32_t ax = first.x;
    const int32_t ay = first.y;
    // The coordinates are exchanged along with the contents, so that each cell still reports the
    // place where it now lies.
    first.SetPosMatrix(second.x, second.y);
    second.SetPosMatrix(ax, ay);
    ctx.ReadNeighbour(a) = second;
    ctx.StoreNeighbour();
    ctx.ReadNeighbour(b) = first;
    ctx.StoreNeighbour();
}

// The base moves its whole plant one row in `direction` (−1 down, +1 up).
void MovePlant(VisitContext& ctx, int32_t direction)
{
    using C = HyacinthConfig;
    const int32_t x = ctx.X();
    const int32_t y = ctx.Y();
    // Tells whether a row has a plant cell within ScanRadius columns of the base. Columns beyond
    // the board are skipped.
    const auto holdsPlant = [&](int32_t row) {
        for (int32_t dx = -C::ScanRadius; dx <= C::ScanRadius; ++dx) {
            const int32_t n = ctx.IndexAt(x + dx, row);
            if (n != VisitContext::kOffBoard && IsHyacinthPlant(ctx.KindAt(n))) {
                return true;
            }
        }
        return false;
    };
    int32_t rows = 0;
    // The plant's height is counted upwards from the base and ends at the first row without a
    // plant cell, or at ScanHeight.
    while (rows < C::ScanHeight && holdsPlant(y + rows)) {
        ++rows;
    }
    // Bottom-up when sinking, top-down when rising, so that no cell moves twice.
    for (int32_t t = 0; t < rows; ++t) {
        // With the base at y = 5 and three rows, sinking handles rows 5, 6, 7 and rising handles
        // 7, 6, 5. The leading row goes first and clears the place for the next.
        const int32_t row = direction < 0 ? y + t : y + rows - 1 - t;
        for (int32_t dx = -C::ScanRadius; dx <= C::ScanRadius; ++dx) {
            const int32_t n = ctx.IndexAt(x + dx, row);
            if (n == VisitContext::kOffBoard || !IsHyacinthPlant(ctx.KindAt(n))) {
                continue;
            }
            const int32_t to = ctx.IndexAt(x + dx, row + direction);
            // Each cell moves only if its own target is liquid or gas, so one that is blocked
            // stays behind. What it displaces goes into the vacated place, where the next plant
            // cell of that column can push it on.
            if (to != VisitContext::kOffBoard && IsLiquidOrGas(ctx, to)) {
                ExchangeCells(ctx, n, to);
            }
        }
    }
}

// The base cell keeps the plant at the top of the liquid. True when it moved the plant.
bool Float(VisitContext& ctx)
{
    using C = HyacinthConfig;
    BaseElement& self = ctx.visited;
    VisitContext::CountDown(self.para4);
    ctx.StoreVisited();
    if (self.para4 > 0) {
        return false;
    }
    ctx.ReArm(self.para4, C::MinDelayFloat, C::MaxDelayFloat);
    // The new timer must be on the board before MovePlant runs, because ExchangeCells copies the
    // base from there and not from the visited copy.
    ctx.StoreVisited();
    const int32_t down = ctx.Neighbour(GD::Down);
    if (down == VisitContext::kOffBoard) {
        return false;
    }
    const SubstanceState below = StateAt(ctx, down);
    const auto liquid = [&](GD side) {
        const int32_t n = ctx.Neighbour(side);
        return n != VisitContext::kOffBoard && StateAt(ctx, n) == SubstanceState::Liquid;
    };
    // Gas below means the liquid has dropped away or was never there, so the plant sinks one row.
    if (below == SubstanceState::Gas) {
        MovePlant(ctx, -1);
        return true;
    }
    // Liquid below and beside the base means it is submerged. With liquid below only, it already
    // rests on the surface and stays.
    if (below == SubstanceState::Liquid && (liquid(GD::Left) || liquid(GD::Right))) {
        MovePlant(ctx, +1);
        return true;
    }
    return false;
}

void HyacinthRule(VisitContext& ctx)
{
    using C = HyacinthConfig;
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();

    bool burnt = false;
    bool salt = false;
    // Fire ends the scan at once because it overrides salt; salt lets the scan go on, as a later
    // neighbour may still be burning.
    ctx.ScanRing([&](int32_t n, int32_t) {
        if (ctx.Cell(n).isFire) {
            burnt = true;
            return true;
        }
        salt = salt || ctx.KindAt(n) == ET::NaCl;
        return false;
    });
    if (burnt) {
        return Become(ctx, ET::ash, palettes.Color32Ash);
    }
    if (salt) {
        // Salt does not kill at once: it has to stay in the ring until para2 runs out, and then
        // the cell turns to rot.
        VisitContext::CountDown(self.para2);
        ctx.StoreVisited();
        if (self.para2 <= 0) {
            return Become(ctx, ET::rot, palettes.Color32Rot);
        }
    } else if (self.para2 < C::TimeWiltSalt) {
        self.para2 = C::TimeWiltSalt; // forgiven at once
        ctx.StoreVisited();
    }
    // Only the base floats the plant; if each cell did, it would move many times over. After a
    // move the visit ends without another store, because the cells were exchanged on the board and
    // the visited copy no longer matches its old place.
    if (self.para3 == 1 && Float(ctx)) {
        return ctx.EndVisit();
    }
    VisitContext::CountDown(self.para0);
    VisitContext::CountDown(self.para1);
    ctx.StoreVisited();
    // Each plant cell ages on its own, so a plant turns to soil piece by piece.
    if (self.para1 <= 0) {
        return Become(ctx, ET::soil, palettes.Color32Soil);
    }
    if (self.para0 > 0) {
        return ctx.EndVisit();
    }
    ctx.ReArm(self.para0, C::MinDelaySeed, C::MaxDelaySeed);
    ctx.StoreVisited();
    // A seed needs both the draw and a randomly picked neighbour that is air; otherwise the cell
    // waits out the delay again.
    if (ctx.DrawPercent() < C::PercentSeed) {
        const int32_t n = ctx.NeighbourIndex(ctx.DrawRingNeighbour());
        if (IsAir(ctx, n)) {
            ctx.RetypeNeighbour(n, ET::hyacinthSeed, palettes.Color32HyacinthSeed);
        }
    }
    ctx.EndVisit();
}

} // namespace

// Ties each kind to its rule. The kinds turn into one another, so leaving one out would halt its
// cycle at that stage, for example seeds that never sprout.
void RegisterRotRules(RuleTable& table)
{
    table.Set(ET::rot, RotRule);
    table.Set(ET::rotSpore, RotSporeRule);
    table.Set(ET::sproutMushroom, SproutMushroomRule);
    table.Set(ET::mushroom, MushroomRule);
    table.Set(ET::hyacinthSeed, HyacinthSeedRule);
    table.Set(ET::sproutHyacinth, SproutHyacinthRule);
    table.Set(ET::hyacinth, HyacinthRule);
}
