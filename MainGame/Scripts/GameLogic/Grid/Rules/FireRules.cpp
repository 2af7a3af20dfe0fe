#include <cstdint>
#include <cstdlib>
#include <limits>

#include "MainGame/Scripts/ElementConfig/AshConfig.h"
#include "MainGame/Scripts/ElementConfig/CandleWickConfig.h"
#include "MainGame/Scripts/ElementConfig/CoalConfig.h"
#include "MainGame/Scripts/ElementConfig/FireConfig.h"
#include "MainGame/Scripts/ElementConfig/FireworkConfig.h"
#include "MainGame/Scripts/ElementConfig/FireworkPowderConfig.h"
#include "MainGame/Scripts/ElementConfig/FlameConfig.h"
#include "MainGame/Scripts/ElementConfig/GunpowderConfig.h"
#include "MainGame/Scripts/ElementConfig/SparkConfig.h"
#include "MainGame/Scripts/ElementConfig/TreeWoodConfig.h"
#include "MainGame/Scripts/ElementConfig/WoodConfig.h"
#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/FamilyRules.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

namespace {

// |v| for every value: a loaded save may hold the most negative one.
int32_t AbsOf(int32_t v)
{
    return v == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : std::abs(v);
}

using ET = ElementType;
using GD = GravityDirection;

// Heat only ever adds up here; a board full of hot cells must not wrap the sum around.
int32_t AddTemperature(int32_t a, int32_t b)
{
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (sum < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(sum);
}

// The kind of cell n read from the board's cell summaries (in step with the records), which
// stay in cache where the records around a cell often do not.
ET KindOf(const VisitContext& ctx, int32_t n)
{
    return static_cast<ET>(ctx.Job().cellSummaries[n].kind);
}

bool IsAir(const VisitContext& ctx, int32_t n)
{
    return KindOf(ctx, n) == ET::air;
}

// --- fire, flame ---------------------------------------------------------------------------

// A rising flame's aim, by its percent draw: straight up below the first bound, up-left below
// the second, up-right above.
constexpr int32_t kRiseStraightPercent = 80;
constexpr int32_t kRiseLeftPercent = 90;

template <class Config>
void FlameRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    VisitContext::CountDown(self.para0);
    VisitContext::CountDown(self.para1);
    // StoreVisited: only the two timers changed.
    ctx.StoreVisitedPara(&BaseElement::para0);
    ctx.StoreVisitedPara(&BaseElement::para1);
    if (self.para0 <= 0) {
        return ctx.Retype(ET::air, ctx.Job().Color32Air);
    }
    if (self.para1 > 0) {
        return ctx.EndVisit();
    }
    ctx.ReArm(self.para1, Config::MinDelayFlyUp, Config::MaxDelayFlyUp);
    ctx.StoreVisitedPara(&BaseElement::para1); // StoreVisited
    const int32_t p = ctx.DrawPercent();
    const GD aim = p < kRiseStraightPercent ? GD::Up : p < kRiseLeftPercent ? GD::UpLeft : GD::UpRight;
    const int32_t target = ctx.Neighbour(aim);
    if (target == VisitContext::kOffBoard) {
        return ctx.Retype(ET::air, ctx.Job().Color32Air);
    }
    if (IsAir(ctx, target)) {
        ctx.SwapWithNeighbour(target);
    }
    ctx.EndVisit();
}

// --- wood, coal, candleWick, treeWood ------------------------------------------------------

// Chances per draw of a burning cell: setting a fuel neighbour alight, breathing fire into an
// air neighbour, leaving ash over gas when it burns out; and the heat of the fire it breathes.
constexpr int32_t kSpreadPercent = 80;
constexpr int32_t kBreathePercent = 70;
constexpr int32_t kAshPercent = 15;
constexpr int32_t kBreathedFireTemperature = 30;
constexpr int32_t kTrailFireRiseDelay = 7; // a spark's trail fire waits this long to rise

bool SetsAlight(ET burning, ET other)
{
    switch (burning) {
    case ET::coal:
        return other == ET::coal || other == ET::wood;
    case ET::candleWick:
        return other == ET::wood || other == ET::treeWood || other == ET::candleWick;
    default: // wood, treeWood
        return other == ET::wood || other == ET::treeWood;
    }
}

template <class Config, ET Kind>
void BurnableRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();

    // Catching fire: at most one burning neighbour's heat per visit.
    if (self.para2 != 1) {
        ctx.ScanRing([&](int32_t n, int32_t) {
            const BaseElement& other = ctx.Cell(n);
            if (!other.isFire) {
                return false;
            }
            self.temperature = AddTemperature(self.temperature, other.temperature);
            if (self.temperature >= Config::TemperatureStartFire) {
                self.para2 = 1;
            }
            ctx.StoreVisited();
            return true;
        });
    }
    if (self.para2 < 1) {
        return ctx.EndVisit();
    }

    VisitContext::CountDown(self.para0);
    VisitContext::CountDown(self.para1);
    // StoreVisited: only the two timers changed since the last store.
    ctx.StoreVisitedPara(&BaseElement::para0);
    ctx.StoreVisitedPara(&BaseElement::para1);

    // Spreading: the spread delay is not re-armed, so once past it this runs every visit.
    if (self.para1 <= 0) {
        ctx.ScanRing([&](int32_t n, int32_t) {
            if (!SetsAlight(Kind, KindOf(ctx, n))) {
                return false;
            }
            if (ctx.DrawPercent() < kSpreadPercent) {
                BaseElement& other = ctx.ReadNeighbour(n);
                other.para2 = 1;
                if constexpr (Kind == ET::coal) {
                    other.color = palettes.Color32Lava[1];
                }
                ctx.StoreNeighbour();
            }
            return false;
        });
    }

    // Burning out; the visit still breathes fire once more.
    if (self.para0 <= 0) {
        if constexpr (Kind == ET::candleWick) {
            ctx.Retype(ET::air, palettes.Color32Air);
        } else {
            const int32_t down = ctx.Neighbour(GD::Down);
            if (down != VisitContext::kOffBoard && ctx.Cell(down).substanceState == SubstanceState::Gas) {
                if (ctx.DrawPercent() < kAshPercent) {
                    ctx.Retype(ET::ash, palettes.Color32Ash);
                } else {
                    ctx.Retype(ET::air, palettes.Color32Air);
                }
            } else {
                ctx.Retype(ET::air, palettes.Color32Air);
            }
        }
    }

    // Breathing fire into the air around it; such fire is weak.
    ctx.ScanRing([&](int32_t n, int32_t) {
        if (IsAir(ctx, n) && ctx.DrawPercent() < kBreathePercent) {
            BaseElement& fire = ctx.ReadNeighbour(n);
            fire.SetBaseInfo(ET::fire, ctx.DrawColour(palettes.Color32Fire));
            fire.temperature = kBreathedFireTemperature;
            ctx.StoreNeighbour();
        }
        return false;
    });
    ctx.EndVisit();
}

// --- gunpowder, fireworkPowder -------------------------------------------------------------

template <class Config, ET SparkKind>
void ExplosivePowderRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    bool lit = false;
    ctx.ScanRing([&](int32_t n, int32_t) {
        lit = ctx.Cell(n).isFire;
        return lit;
    });
    if (lit) {
        self.SetBaseInfo(SparkKind, ctx.Job().Color32Spark[0]);
        ctx.StoreVisited();
        return ctx.EndVisit();
    }

    VisitContext::CountDown(self.para0);
    VisitContext::CountDown(self.para1);
    // StoreVisited: only the timers change here.
    ctx.StoreVisitedPara(&BaseElement::para0);
    ctx.StoreVisitedPara(&BaseElement::para1);
    if (self.para0 > 0) {
        return ctx.EndVisit();
    }
    ctx.ReArm(self.para0, Config::MinDelayFall, Config::MaxDelayFall);
    ctx.StoreVisitedPara(&BaseElement::para0);
    const int32_t down = ctx.Neighbour(GD::Down);
    if (ctx.CanDisplace(down)) {
        ctx.SwapWithNeighbour(down);
        return ctx.EndVisit();
    }
    // Slides only on visits whose fall was due and blocked.
    ctx.SlideStep(&BaseElement::para1, Config::DelayMoveDiagonal);
    ctx.EndVisit();
}

// --- spark, fireWork -----------------------------------------------------------------------

template <class Config, bool IsFirework>
Color32 TrailColour(VisitContext& ctx)
{
    const JobPalettes& palettes = ctx.Job();
    if constexpr (IsFirework) {
        const int32_t length = palettes.Color32Firework.length;
        // In 64 bits: a loaded save may hold any para8.
        int32_t entry = static_cast<int32_t>((static_cast<int64_t>(ctx.visited.para8) + ctx.DrawInt(0, 2)) % length);
        if (entry < 0) {
            entry += length;
        }
        return palettes.Color32Firework[entry];
    } else {
        return ctx.DrawColour(palettes.Color32Fire);
    }
}

template <class Config, bool IsFirework>
void SparkRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    VisitContext::CountDown(self.para0);
    VisitContext::CountDown(self.para1);
    ctx.StoreVisited();
    if (self.para1 < 1) {
        return ctx.Retype(ET::air, palettes.Color32Air);
    }
    if (self.para0 > 0) {
        return ctx.EndVisit();
    }
    self.para0 = Config::DelayFly;
    ctx.StoreVisited();

    // Zigzag: |h| double steps sideways, |v| up or down, then one visit's pause.
    int32_t tx = ctx.X();
    int32_t ty = ctx.Y();
    if (self.para7 == 0) {
        const int32_t left = self.para5 - 1;
        if (left >= 0) {
            self.para5 = left;
            ctx.StoreVisited();
            tx += self.para3 < 1 ? -2 : 2;
        } else {
            self.para6 = AbsOf(self.para4);
            self.para7 = 1;
            ctx.StoreVisited();
        }
    }
    if (self.para7 != 0) {
        const int32_t left = self.para6 - 1;
        if (left < 0) {
            self.para5 = AbsOf(self.para3);
            self.para7 = 0;
            ctx.StoreVisited();
            return ctx.EndVisit();
        }
        self.para6 = left;
        ctx.StoreVisited();
        ty += self.para4 < 1 ? -2 : 2;
    }

    const int32_t target = ctx.IndexAt(tx, ty);
    if (target == VisitContext::kOffBoard) {
        return ctx.Retype(ET::air, palettes.Color32Air);
    }
    const BaseElement& t = ctx.Cell(target);
    const ET kind = t.elementType;
    if (t.substanceState == SubstanceState::Gas) {
        // A trail of fire two cells apart: the new fire takes the spark's place.
        BaseElement& fire = ctx.ReadNeighbour(target);
        fire.SetBaseInfo(ET::fire, TrailColour<Config, IsFirework>(ctx));
        fire.para1 = kTrailFireRiseDelay;
        ctx.StoreNeighbour();
        ctx.SwapWithNeighbour(target);
        return ctx.EndVisit();
    }
    if (kind == ET::wood || kind == ET::brick || kind == ET::treeWood) {
        if (self.para2 - 1 < 0) {
            return ctx.Retype(ET::air, palettes.Color32Air);
        }
        self.para2 -= 1;
        ctx.StoreVisited();
        BaseElement& fire = ctx.ReadNeighbour(target);
        fire.SetBaseInfo(ET::fire, TrailColour<Config, IsFirework>(ctx));
        ctx.StoreNeighbour();
        ctx.SwapWithNeighbour(target);
        return ctx.EndVisit();
    }
    if (kind == ET::spark || kind == ET::fireWork) {
        ctx.SwapWithNeighbour(target);
        return ctx.EndVisit();
    }
    if (t.substanceState == SubstanceState::Solid || t.substanceState == SubstanceState::Liquid) {
        return ctx.Retype(ET::air, palettes.Color32Air);
    }
    // Powder or space: wait here this visit.
    ctx.EndVisit();
}

// --- ash -----------------------------------------------------------------------------------

// Tries `first`, then `second`; the first that passes `can` gets the swap.
template <class Can>
bool SwapWithFirst(VisitContext& ctx, GD first, GD second, Can can)
{
    for (const GD direction : {first, second}) {
        const int32_t n = ctx.Neighbour(direction);
        if (n != VisitContext::kOffBoard && can(n)) {
            ctx.SwapWithNeighbour(n);
            return true;
        }
    }
    return false;
}

void AshRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    // para1 is the fall timer and para0 the drift timer here.
    VisitContext::CountDown(self.para0);
    VisitContext::CountDown(self.para1);
    ctx.StoreVisited();
    const int32_t down = ctx.Neighbour(GD::Down);
    const bool falling = ctx.CanDisplace(down);

    if (self.para1 <= 0) {
        ctx.ReArm(self.para1, AshConfig::MinDelayFall, AshConfig::MaxDelayFall);
        ctx.StoreVisited();
        if (falling && ctx.Cell(down).density < self.density) {
            ctx.SwapWithNeighbour(down);
            return ctx.EndVisit();
        }
    }
    if (self.para0 <= 0) {
        ctx.ReArm(self.para0, AshConfig::MinDelayMoveCross, AshConfig::MaxDelayMoveCross);
        ctx.StoreVisited();
        if (falling) {
            const bool leftFirst = ctx.DrawPercent() < 50;
            const auto lighter = [&](int32_t n) { return ctx.Cell(n).density < self.density; };
            SwapWithFirst(ctx, leftFirst ? GD::Left : GD::Right, leftFirst ? GD::Right : GD::Left, lighter);
            return ctx.EndVisit();
        }
    } else if (falling) {
        return ctx.EndVisit();
    }
    // Resting.
    if (ctx.KindAt(ctx.Index()) != ET::ash) {
        return ctx.EndVisit();
    }
    if (!VisitContext::CountDown(self.para2)) {
        ctx.StoreVisited();
        return ctx.EndVisit();
    }
    ctx.ReArm(self.para2, AshConfig::MinDelayMoveDiagonal, AshConfig::MaxDelayMoveDiagonal);
    ctx.StoreVisited();
    const bool leftFirst = ctx.DrawPercent() < 50;
    SwapWithFirst(ctx, leftFirst ? GD::DownLeft : GD::DownRight, leftFirst ? GD::DownRight : GD::DownLeft,
        [&](int32_t n) { return ctx.CanDisplace(n); });
    ctx.EndVisit();
}

} // namespace

void RegisterFireRules(RuleTable& table)
{
    table.Set(ET::fire, FlameRule<FireConfig>);
    table.Set(ET::flame, FlameRule<FlameConfig>);
    table.Set(ET::wood, BurnableRule<WoodConfig, ET::wood>);
    table.Set(ET::coal, BurnableRule<CoalConfig, ET::coal>);
    table.Set(ET::candleWick, BurnableRule<CandleWickConfig, ET::candleWick>);
    // The wood that plants leave burns like wood and has no other rule.
    table.Set(ET::treeWood, BurnableRule<TreeWoodConfig, ET::treeWood>);
    table.Set(ET::gunpowder, ExplosivePowderRule<GunpowderConfig, ET::spark>);
    table.Set(ET::fireworkPowder, ExplosivePowderRule<FireworkPowderConfig, ET::fireWork>);
    table.Set(ET::spark, SparkRule<SparkConfig, false>);
    table.Set(ET::fireWork, SparkRule<FireworkConfig, true>);
    table.Set(ET::ash, AshRule);
}
