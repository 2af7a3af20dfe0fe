#include <gtest/gtest.h>

#include <utility>

#include <cmath>

#include "Bench/SandboxBoards/LiquidGasBoards.h"
#include "MainGame/Scripts/ElementConfig/CarbonDioxideConfig.h"
#include "MainGame/Scripts/ElementConfig/LavaConfig.h"
#include "MainGame/Scripts/ElementConfig/LiquidNitrogenConfig.h"
#include "MainGame/Scripts/ElementConfig/MethaneConfig.h"
#include "MainGame/Scripts/ElementConfig/WaterConfig.h"
#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

// The water, lava, liquid nitrogen, methane and carbon dioxide rules read literally: a whole-record store after every change, every test
// on the records themselves, the cross delay rounded by the library. The pass with these in
// place of the table's rules must give the same board, bit for bit, as the pass itself.
namespace {

using ET = ElementType;
using GD = GravityDirection;

struct Delays {
    int32_t minFall, maxFall, minCross, maxCross, minDiagonal, maxDiagonal;
};

bool Lighter(VisitContext& ctx, int32_t n)
{
    return n >= 0 && ctx.Cell(n).density < ctx.visited.density &&
        ctx.Cell(n).substanceState != SubstanceState::Solid;
}

bool TrySwap(VisitContext& ctx, GD a, GD b)
{
    const int32_t p = ctx.DrawPercent();
    const int32_t first = ctx.Neighbour(p < 50 ? a : b);
    const int32_t second = ctx.Neighbour(p < 50 ? b : a);
    if (Lighter(ctx, first)) {
        ctx.SwapWithNeighbour(first);
        return true;
    }
    if (Lighter(ctx, second)) {
        ctx.SwapWithNeighbour(second);
        return true;
    }
    return false;
}

// Spill, then the cross step with its opening test and levelling walk.
void SpillAndCross(VisitContext& ctx, const Delays& d, int32_t spillScale, bool lava)
{
    BaseElement& self = ctx.visited;
    self.para2 -= 1;
    ctx.StoreVisited();
    if (self.para2 <= 0) {
        self.para2 = ctx.DrawInt(d.minDiagonal, d.maxDiagonal) * spillScale;
        ctx.StoreVisited();
        if (TrySwap(ctx, GD::DownLeft, GD::DownRight) || TrySwap(ctx, GD::Left, GD::Right)) {
            return;
        }
    }
    self.para1 -= 1;
    ctx.StoreVisited();
    if (self.para1 > 0) {
        return;
    }
    if (lava) {
        const float factor = static_cast<float>(self.para6 + 1) / 2.0f;
        self.para1 = static_cast<int32_t>(std::nearbyint(factor * static_cast<float>(ctx.DrawInt(d.minCross, d.maxCross))));
    } else {
        self.para1 = ctx.DrawInt(d.minCross, d.maxCross);
    }
    ctx.StoreVisited();
    const int32_t down = ctx.Neighbour(GD::Down);
    if (down < 0 || ctx.Cell(down).density != self.density) {
        return;
    }
    bool open = Lighter(ctx, ctx.Neighbour(GD::Left)) || Lighter(ctx, ctx.Neighbour(GD::Right));
    if (!lava) {
        const int32_t p = ctx.DrawPercent();
        if (p < 30 && Lighter(ctx, ctx.Neighbour(GD::Up))) {
            open = true;
        }
    }
    if (!open) {
        return;
    }
    const int32_t step = ctx.DrawPercent() < 50 ? -1 : 1;
    const int32_t y = ctx.Y() - 1;
    int32_t x = ctx.X();
    for (int32_t direction : {step, -step}) {
        for (;;) {
            const int32_t n = ctx.IndexAt(x + direction, y);
            if (n < 0) {
                break;
            }
            const BaseElement& cell = ctx.Cell(n);
            if (cell.substanceState == SubstanceState::Solid || cell.density > self.density) {
                break;
            }
            if (cell.density == self.density) {
                if (lava && cell.elementType != ET::lava) {
                    break;
                }
                x += direction;
                continue;
            }
            ctx.SwapWithNeighbour(n);
            return;
        }
    }
}

void LiteralWater(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    self.paraConductivity -= 1;
    if (self.paraConductivity <= 0) {
        self.paraConductivity = self.thermalConductivity;
        for (int32_t k = 0; k < 8; ++k) {
            const int32_t n = ctx.RingNeighbour(k);
            if (n < 0) {
                continue;
            }
            const BaseElement& other = ctx.Cell(n);
            if (other.temperature >= 101 && other.temperature > self.temperature) {
                self.temperature = other.temperature - 100;
            }
            if (other.elementType == ET::fire) {
                self.temperature = 1450;
            } else if (other.elementType == ET::lava) {
                self.temperature = other.temperature - 30;
            }
            if (other.elementType == ET::thunder) {
                self.temperature = other.temperature;
            }
        }
    }
    if (self.temperature >= 101) {
        self.temperature -= 25;
    }
    ctx.StoreVisited();
    if (self.temperature >= 1001) {
        self.para7 -= 1;
        if (self.para7 <= 0) {
            if (ctx.DrawPercent() < 30) {
                ctx.Retype(ET::vapor, ctx.Job().Color32Vapor);
                return;
            }
            self.para7 = ctx.DrawInt(WaterConfig::MinDelayVaporize, WaterConfig::MaxDelayVaporize);
        }
        ctx.StoreVisited();
    }
    const Delays d{WaterConfig::MinDelayFall, WaterConfig::MaxDelayFall, WaterConfig::MinDelayMoveCross,
        WaterConfig::MaxDelayMoveCross, WaterConfig::MinDelayMoveDiagonal, WaterConfig::MaxDelayMoveDiagonal};
    self.para0 -= 1;
    ctx.StoreVisited();
    if (self.para0 <= 0) {
        self.para0 = ctx.DrawInt(d.minFall, d.maxFall);
        ctx.StoreVisited();
        if (Lighter(ctx, ctx.Neighbour(GD::Down))) {
            ctx.SwapWithNeighbour(ctx.Neighbour(GD::Down));
            return;
        }
    }
    SpillAndCross(ctx, d, 1, false);
}

void LiteralLava(VisitContext& ctx)
{
    using C = LavaConfig;
    BaseElement& self = ctx.visited;
    if (self.para6 > 2) {
        return;
    }
    self.para0 -= 1;
    if (self.para6 == 0) {
        self.para3 -= 1;
        if (self.para3 <= 0) {
            self.para6 = 1;
            self.color = ctx.Job().Color32Lava[1];
            self.temperature = C::TemperatureState2;
        }
    } else if (self.para6 == 1) {
        self.para4 -= 1;
        if (self.para4 <= 0) {
            self.para6 = 2;
            self.color = ctx.Job().Color32Lava[2];
            self.temperature = C::TemperatureState3;
        }
    } else {
        self.para5 -= 1;
        if (self.para5 <= 0) {
            self.para6 = 3;
            self.color = ctx.Job().Color32Lava[3];
            self.isCanCorrode = true;
            self.isFire = false;
            self.substanceState = SubstanceState::Solid;
            self.temperature = 10;
        }
    }
    ctx.StoreVisited();
    if (self.para0 <= 0) {
        const int32_t up = ctx.Neighbour(GD::Up);
        if (up >= 0 && ctx.Cell(up).elementType == ET::air && ctx.DrawInt(0, 1000) < 5) {
            ctx.RetypeNeighbour(up, ET::fire, ctx.Job().Color32Fire);
        }
        self.para0 = ctx.DrawInt(C::MinDelayFall, C::MaxDelayFall);
        ctx.StoreVisited();
        if (Lighter(ctx, ctx.Neighbour(GD::Down))) {
            ctx.SwapWithNeighbour(ctx.Neighbour(GD::Down));
            return;
        }
    }
    const Delays d{C::MinDelayFall, C::MaxDelayFall, C::MinDelayMoveCross, C::MaxDelayMoveCross,
        C::MinDelayMoveDiagonal, C::MaxDelayMoveDiagonal};
    SpillAndCross(ctx, d, self.para6 + 1, true);
}

void LiteralLiquidNitrogen(VisitContext& ctx)
{
    using C = LiquidNitrogenConfig;
    BaseElement& self = ctx.visited;
    const int32_t up = ctx.Neighbour(GD::Up);
    if (up >= 0 && ctx.Cell(up).elementType != ET::liquidNitrogen) {
        self.para7 -= 1;
    }
    if (self.para7 <= 0) {
        self.SetBaseInfo(ET::Nitrogen, ctx.Job().Color32Nitrogen[0]);
        ctx.StoreVisited();
        return;
    }
    ctx.StoreVisited();
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t n = ctx.RingNeighbour((ctx.DrawInt(0, 80) + k) % 8);
        if (n < 0) {
            continue;
        }
        const BaseElement& cell = ctx.Cell(n);
        const ET kind = cell.elementType;
        if (kind == ET::liquidNitrogen || kind == ET::freezeSolid || cell.isFire || kind == ET::ice ||
            kind == ET::snow || kind == ET::bomb || kind == ET::meteor || kind == ET::nuclearBomb ||
            kind == ET::grenade || cell.substanceState == SubstanceState::Gas ||
            cell.substanceState == SubstanceState::space) {
            continue;
        }
        BaseElement& frozen = ctx.ReadNeighbour(n);
        frozen.para0 = static_cast<int32_t>(kind);
        frozen.para1 = frozen.color.r;
        frozen.para2 = frozen.color.g;
        frozen.para3 = frozen.color.b;
        uint8_t channels[4] = {frozen.color.r, frozen.color.g, frozen.color.b, frozen.color.a};
        for (uint8_t& c : channels) {
            c = static_cast<uint8_t>(255.0f + (static_cast<float>(c) - 255.0f) * 0.2f);
        }
        frozen.SetBaseInfo(ET::freezeSolid, Color32{channels[0], channels[1], channels[2], channels[3]});
        frozen.temperature = -1000;
        ctx.StoreNeighbour();
    }
    self.para0 -= 1;
    ctx.StoreVisited();
    if (self.para0 <= 0) {
        self.para0 = ctx.DrawInt(C::MinDelayFall, C::MaxDelayFall);
        ctx.StoreVisited();
        if (Lighter(ctx, ctx.Neighbour(GD::Down))) {
            ctx.SwapWithNeighbour(ctx.Neighbour(GD::Down));
            return;
        }
    }
    const Delays d{C::MinDelayFall, C::MaxDelayFall, C::MinDelayMoveCross, C::MaxDelayMoveCross,
        C::MinDelayMoveDiagonal, C::MaxDelayMoveDiagonal};
    SpillAndCross(ctx, d, 1, false);
}

bool IsAirRecord(VisitContext& ctx, int32_t n)
{
    return n >= 0 && ctx.Cell(n).elementType == ET::air;
}

void LiteralMethane(VisitContext& ctx)
{
    using C = MethaneConfig;
    BaseElement& self = ctx.visited;
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t n = ctx.RingNeighbour(k);
        if (n >= 0 && ctx.Cell(n).isFire) {
            ctx.ReadVisited();
            ctx.Retype(ET::fire, ctx.Job().Color32Fire);
            self.para0 = 40;
            ctx.StoreVisited();
            return;
        }
    }
    self.para0 -= 1;
    self.para1 -= 1;
    self.para2 -= 1;
    ctx.StoreVisited();
    if (self.para0 <= 0) {
        self.para0 = ctx.DrawInt(C::MinDelayFlyUp, C::MaxDelayFlyUp);
        ctx.StoreVisited();
        if (IsAirRecord(ctx, ctx.Neighbour(GD::Up))) {
            ctx.SwapWithNeighbour(ctx.Neighbour(GD::Up));
            return;
        }
    }
    if (self.para1 <= 0) {
        self.para1 = ctx.DrawInt(C::MinDelayCross, C::MaxDelayCross);
        ctx.StoreVisited();
        const int32_t side = ctx.Neighbour(ctx.DrawPercent() < 50 ? GD::Left : GD::Right);
        if (IsAirRecord(ctx, side)) {
            ctx.SwapWithNeighbour(side);
            return;
        }
    }
    if (self.para2 > 0) {
        return;
    }
    self.para2 = ctx.DrawInt(C::MinDelayDiagonal, C::MinDelayDiagonal);
    ctx.StoreVisited();
    const int32_t up = ctx.Neighbour(GD::Up);
    if (up < 0 || ctx.Cell(up).substanceState != SubstanceState::Gas) {
        return;
    }
    const bool leftFirst = ctx.DrawPercent() < 50;
    for (GD d : {leftFirst ? GD::UpLeft : GD::UpRight, leftFirst ? GD::UpRight : GD::UpLeft}) {
        if (IsAirRecord(ctx, ctx.Neighbour(d))) {
            ctx.SwapWithNeighbour(ctx.Neighbour(d));
            return;
        }
    }
}

void LiteralCarbonDioxide(VisitContext& ctx)
{
    using C = CarbonDioxideConfig;
    BaseElement& self = ctx.visited;
    self.para3 -= 1;
    ctx.StoreVisited();
    if (self.para3 < 1) {
        self.SetBaseInfo(ET::air, ctx.Job().Color32Air[0]);
        ctx.StoreVisited();
        return;
    }
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t n = ctx.RingNeighbour(k);
        if (n < 0) {
            continue;
        }
        const ET kind = ctx.Cell(n).elementType;
        if (kind == ET::fire || kind == ET::flame) {
            if (ctx.DrawPercent() < C::PercentSmother) {
                ctx.ReadNeighbour(n).SetBaseInfo(ET::air, ctx.Job().Color32Air[0]);
                ctx.StoreNeighbour();
            }
        } else if (kind == ET::ant || kind == ET::fish || kind == ET::butterfly) {
            if (ctx.DrawPercent() < C::PercentChoke) {
                ctx.RetypeNeighbour(n, ET::ash, ctx.Job().Color32Ash);
            }
        }
    }
    const auto lighterGas = [&](int32_t n) {
        return n >= 0 && ctx.Cell(n).substanceState == SubstanceState::Gas && ctx.Cell(n).density < self.density;
    };
    self.para0 -= 1;
    ctx.StoreVisited();
    if (self.para0 <= 0) {
        self.para0 = ctx.DrawInt(C::MinDelayFall, C::MaxDelayFall);
        ctx.StoreVisited();
        if (lighterGas(ctx.Neighbour(GD::Down))) {
            ctx.SwapWithNeighbour(ctx.Neighbour(GD::Down));
            return;
        }
    }
    self.para1 -= 1;
    ctx.StoreVisited();
    if (self.para1 > 0) {
        return;
    }
    self.para1 = ctx.DrawInt(C::MinDelaySpread, C::MaxDelaySpread);
    ctx.StoreVisited();
    const bool p = ctx.DrawPercent() < 50;
    const GD order[4] = {p ? GD::DownLeft : GD::DownRight, p ? GD::DownRight : GD::DownLeft, p ? GD::Left : GD::Right,
        p ? GD::Right : GD::Left};
    for (GD d : order) {
        if (lighterGas(ctx.Neighbour(d))) {
            ctx.SwapWithNeighbour(ctx.Neighbour(d));
            return;
        }
    }
}

RuleTable LiteralTable()
{
    RuleTable table = RuleTable::Default();
    table.Set(ET::water, LiteralWater);
    table.Set(ET::lava, LiteralLava);
    table.Set(ET::liquidNitrogen, LiteralLiquidNitrogen);
    table.Set(ET::methane, LiteralMethane);
    table.Set(ET::carbonDioxide, LiteralCarbonDioxide);
    return table;
}

// Water poured in a block over a stepped floor of brick, with lava running in from the right.
std::unique_ptr<SandboxBoard> MakePouringBoard(uint32_t seed)
{
    auto sandbox = std::make_unique<SandboxBoard>(seed);
    GridBoard& board = sandbox->board();
    constexpr int32_t w = 70;
    constexpr int32_t h = 40;
    board.InitMatrix(w, h);
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y <= (x / 10) % 3; ++y) {
            board.ChangeTileElement(x, y, ET::brick);
        }
    }
    for (int32_t x = 5; x < 40; ++x) {
        for (int32_t y = 20; y < 36; ++y) {
            board.ChangeTileElement(x, y, ET::water);
        }
    }
    for (int32_t x = 50; x < 68; ++x) {
        for (int32_t y = 10; y < 25; ++y) {
            board.ChangeTileElement(x, y, ET::lava);
        }
    }
    return sandbox;
}

void ExpectSameCourse(SandboxBoard& optimised, SandboxBoard& literal, int32_t frames)
{
    const RuleTable table = LiteralTable();
    SeededBoardRandom numbers(91);
    for (int32_t frame = 0; frame < frames; ++frame) {
        const int32_t rdNumber = numbers.Range(1, GridBoard::kRdNumberEnd);
        optimised.board().RunPass(rdNumber);
        literal.board().RunPass(rdNumber, table);
        // Read-only access, so that the boards keep their cell summaries as the passes left them.
        const auto& a = std::as_const(optimised.board()).Tiles();
        const auto& b = std::as_const(literal.board()).Tiles();
        if (HashBoard(a) != HashBoard(b)) {
            for (size_t i = 0; i < a.size(); ++i) {
                ASSERT_EQ(a[i], b[i]) << "frame " << frame << ", cell " << i;
            }
        }
    }
}

} // namespace

TEST(LiquidReference, PouredWaterAndLavaMatchTheLiteralRules)
{
    auto optimised = MakePouringBoard(3);
    auto literal = MakePouringBoard(3);
    ExpectSameCourse(*optimised, *literal, 400);
}

TEST(LiquidReference, HotAndColdAndMixedBoardsMatchTheLiteralRules)
{
    {
        auto optimised = MakeHotAndColdBoard({80, 60}, 5);
        auto literal = MakeHotAndColdBoard({80, 60}, 5);
        ExpectSameCourse(*optimised, *literal, 300);
    }
    {
        auto optimised = MakeSandboxBoard(SandboxBoardKind::Mixed, {100, 80}, 8);
        auto literal = MakeSandboxBoard(SandboxBoardKind::Mixed, {100, 80}, 8);
        ExpectSameCourse(*optimised, *literal, 300);
    }
}
