/*
 * Rules that move, burn, react or change one cell of an element grid per visit, and that may
 * rewrite the cells around it. A rule works on `ctx.visited`, a working copy of its own cell, and
 * on one neighbour copy at a time, so changes have to be stored and the cell read again after a
 * step that may have moved it. The para fields are counters and flags whose meaning differs from
 * rule to rule. Usually a rule counts its timers down itself, and the shared helpers test and
 * re-arm them before trying a move. Entries() binds kinds to rules and to a LiteralSet, and the
 * functions at the end read that list to name the kinds of a set or to fill a RuleTable.
 */
#include "Tests/Sandbox/LiteralRules.h"

#include <cmath>
#include <optional>

#include "MainGame/Scripts/ElementConfig/AcidConfig.h"
#include "MainGame/Scripts/ElementConfig/AcidgasConfig.h"
#include "MainGame/Scripts/ElementConfig/AshConfig.h"
#include "MainGame/Scripts/ElementConfig/CandleWickConfig.h"
#include "MainGame/Scripts/ElementConfig/CarbonDioxideConfig.h"
#include "MainGame/Scripts/ElementConfig/CoalConfig.h"
#include "MainGame/Scripts/ElementConfig/DryIceConfig.h"
#include "MainGame/Scripts/ElementConfig/FireConfig.h"
#include "MainGame/Scripts/ElementConfig/FireworkPowderConfig.h"
#include "MainGame/Scripts/ElementConfig/FlameConfig.h"
#include "MainGame/Scripts/ElementConfig/FreezeSolidConfig.h"
#include "MainGame/Scripts/ElementConfig/GunpowderConfig.h"
#include "MainGame/Scripts/ElementConfig/LavaConfig.h"
#include "MainGame/Scripts/ElementConfig/LiquidNitrogenConfig.h"
#include "MainGame/Scripts/ElementConfig/MagnesiumConfig.h"
#include "MainGame/Scripts/ElementConfig/MeltingGlassConfig.h"
#include "MainGame/Scripts/ElementConfig/MercuryConfig.h"
#include "MainGame/Scripts/ElementConfig/MercuryVaporConfig.h"
#include "MainGame/Scripts/ElementConfig/MethaneConfig.h"
#include "MainGame/Scripts/ElementConfig/NaOHConfig.h"
#include "MainGame/Scripts/ElementConfig/NeonConfig.h"
#include "MainGame/Scripts/ElementConfig/NitrogenConfig.h"
#include "MainGame/Scripts/ElementConfig/PetrolConfig.h"
#include "MainGame/Scripts/ElementConfig/PhosphorusConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpAcidConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpFireConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpFireworkPowderConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpFlameConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpGunpowderConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpLavaConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpMethaneConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpNeonConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpPetrolConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpSandConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpSnowConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpSoilConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpThunderConfig.h"
#include "MainGame/Scripts/ElementConfig/PumpWaterConfig.h"
#include "MainGame/Scripts/ElementConfig/QuicklimeConfig.h"
#include "MainGame/Scripts/ElementConfig/SandConfig.h"
#include "MainGame/Scripts/ElementConfig/SodiumConfig.h"
#include "MainGame/Scripts/ElementConfig/SoilConfig.h"
#include "MainGame/Scripts/ElementConfig/TreeWoodConfig.h"
#include "MainGame/Scripts/ElementConfig/VaporConfig.h"
#include "MainGame/Scripts/ElementConfig/WaterConfig.h"
#include "MainGame/Scripts/ElementConfig/WoodConfig.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

namespace {

using ET = ElementType;
using GD = GravityDirection;
using SS = SubstanceState;

// --- The plain toolkit ---------------------------------------------------------------------

bool IsKind(VisitContext& ctx, int32_t n, ET kind)
{
    // A negative index stands for a position off the board. The test comes first so that Cell is
    // not asked for such an index, and callers can pass a neighbour index on unchecked.
    return n >= 0 && ctx.Cell(n).elementType == kind;
}

// Like IsKind, this answers false for a negative index, so "not Solid" cannot be had by negating
// it: off the board would then count as free.
bool IsState(VisitContext& ctx, int32_t n, SS state)
{
    return n >= 0 && ctx.Cell(n).substanceState == state;
}

// CanDisplace on the neighbour's record; off the board is never possible.
bool CanDisplace(VisitContext& ctx, int32_t n)
{
    // The density test is strict, so two cells of equal density do not trade places and a liquid
    // does not churn within itself. Solids are refused even when they are lighter.
    return n >= 0 && ctx.Cell(n).density < ctx.visited.density && ctx.Cell(n).substanceState != SS::Solid;
}

// p = DrawPercent(); p < 50 tries `a` first, otherwise `b` first; the first of the two that
// passes `can` gets SwapWithNeighbour.
template <class Can>
bool SwapWithFirstOf(VisitContext& ctx, GD a, GD b, Can can)
{
    // The draw is made before either side is tested, so one number is used up even when both sides
    // turn out to be blocked.
    const int32_t p = ctx.DrawPercent();
    const int32_t first = ctx.Neighbour(p < 50 ? a : b);
    const int32_t second = ctx.Neighbour(p < 50 ? b : a);
    // `can` is handed the raw index, which may be negative, so each test passed in has to reject
    // that itself.
    if (can(first)) {
        ctx.SwapWithNeighbour(first);
        return true;
    }
    if (can(second)) {
        ctx.SwapWithNeighbour(second);
        return true;
    }
    return false;
}

bool SwapWithFirstDisplaceable(VisitContext& ctx, GD a, GD b)
{
    return SwapWithFirstOf(ctx, a, b, [&](int32_t n) { return CanDisplace(ctx, n); });
}

// SetBaseInfo with a fixed palette entry, then StoreVisited.
void RetypeFixed(VisitContext& ctx, ET kind, const PaletteView& palette, int32_t entry)
{
    // The caller names the palette entry, so no colour is drawn here.
    ctx.visited.SetBaseInfo(kind, palette[entry]);
    ctx.StoreVisited();
}

// Uses the context's single neighbour copy: a neighbour that a caller has read but not yet stored
// would be replaced by this call.
void RetypeNeighbourFixed(VisitContext& ctx, int32_t n, ET kind, const PaletteView& palette, int32_t entry)
{
    ctx.ReadNeighbour(n).SetBaseInfo(kind, palette[entry]);
    ctx.StoreNeighbour();
}

// When `timer` has run out: re-arm it from [min, max), store, and return true.
bool ReArmWhenDue(VisitContext& ctx, int32_t& timer, int32_t min, int32_t max)
{
    // The timer is tested here but not counted down. The rule must have subtracted the visit
    // beforehand, or the timer would stay where it is.
    if (timer > 0) {
        return false;
    }
    // `timer` has to be a field of `ctx.visited`, because the StoreVisited that follows is what
    // saves the new value.
    timer = ctx.DrawInt(min, max);
    ctx.StoreVisited();
    return true;
}

// When `timer` has run out: re-arm it, store, and move to `direction` when `can` holds there.
// True when the cell moved.
template <class Can>
bool MoveWhenDue(VisitContext& ctx, int32_t& timer, int32_t min, int32_t max, GD direction, Can can)
{
    // The timer is re-armed before the target is looked at, so a blocked cell waits out a full new
    // delay before it tries again.
    if (!ReArmWhenDue(ctx, timer, min, max)) {
        return false;
    }
    const int32_t n = ctx.Neighbour(direction);
    if (can(n)) {
        ctx.SwapWithNeighbour(n);
        return true;
    }
    return false;
}

// The common downward step: the cell sinks into whatever is lighter and not solid, which lets a
// powder sink through a liquid as well as through gas.
bool FallWhenDue(VisitContext& ctx, int32_t& timer, int32_t min, int32_t max)
{
    return MoveWhenDue(ctx, timer, min, max, GD::Down, [&](int32_t n) { return CanDisplace(ctx, n); });
}

// When `timer` has run out: re-arm it, store, and step into air to the left or right (drawn).
bool DriftWhenDue(VisitContext& ctx, int32_t& timer, int32_t min, int32_t max)
{
    if (!ReArmWhenDue(ctx, timer, min, max)) {
        return false;
    }
    // One side is drawn and the other is not tried as a fallback, so a gas with a wall on the
    // drawn side stays put until the timer runs out again.
    const int32_t side = ctx.Neighbour(ctx.DrawPercent() < 50 ? GD::Left : GD::Right);
    if (IsKind(ctx, side, ET::air)) {
        ctx.SwapWithNeighbour(side);
        return true;
    }
    return false;
}

// f(n) for every cell of the disc of radius r on the board: dx outer, dy inner.
template <class F>
void ForEachInDisc(VisitContext& ctx, int32_t r, F f)
{
    for (int32_t dx = -r; dx <= r; ++dx) {
        for (int32_t dy = -r; dy <= r; ++dy) {
            const int32_t n = ctx.IndexAt(ctx.X() + dx, ctx.Y() + dy);
            // The centre belongs to the disc, and so do cells exactly at distance r. With r = 1
            // the five cells are the centre and its four straight neighbours; a corner gives 1 + 1
            // = 2, which is more than 1, and is skipped.
            if (dx * dx + dy * dy > r * r || n < 0) {
                continue;
            }
            f(n);
        }
    }
}

// Reads the kind from the board and not from the working copy, so it reflects what is stored at
// the visit position at that moment.
ET KindAtVisitedIndex(VisitContext& ctx)
{
    return ctx.Cell(ctx.Index()).elementType;
}

// The kinds that carbonDioxide, mercuryVapor and mercury can turn to ash.
bool IsSmallCreature(ET kind)
{
    return kind == ET::ant || kind == ET::fish || kind == ET::butterfly;
}

// --- The shared powder rule ----------------------------------------------------------------

// The fall on para0 and, when para1 has run out, the slide to DownLeft/DownRight with a fixed
// delay; true when the cell moved.
bool FallAndSlide(VisitContext& ctx, int32_t minFall, int32_t maxFall, int32_t slideDelay)
{
    BaseElement& self = ctx.visited;
    // A fall that is due but blocked returns false with para0 re-armed, and control goes on to the
    // slide. Both timers must have been counted down by the caller.
    if (FallWhenDue(ctx, self.para0, minFall, maxFall)) {
        return true;
    }
    if (self.para1 > 0) {
        return false;
    }
    // Re-armed whether or not a slide succeeds, so a powder at rest on a flat heap tests its
    // diagonals once per `slideDelay` and not on every visit.
    self.para1 = slideDelay;
    ctx.StoreVisited();
    return SwapWithFirstDisplaceable(ctx, GD::DownLeft, GD::DownRight);
}

// Takes the three delays from a config type; the slide delay is a single fixed value, while the
// fall delay is a range to draw from.
template <class Config>
bool FallAndSlide(VisitContext& ctx)
{
    return FallAndSlide(ctx, Config::MinDelayFall, Config::MaxDelayFall, Config::DelayMoveDiagonal);
}

void PowderMovement(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    // The countdown starts from the stored record, so a part that returned false must have stored
    // its changes already; whatever it left only in the working copy is dropped here.
    ctx.ReadVisited();
    self.para0 -= 1;
    self.para1 -= 1;
    ctx.StoreVisited();
    // The sand delays apply to every kind that arrives through SharedPowder, NaCl included,
    // whatever its own config holds.
    FallAndSlide<SandConfig>(ctx);
}

// Each part returns true when it ended the visit.
bool DryIcePart(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    // The amount of para2 lost on this visit. Neighbours do not add up: the eight cells settle on
    // one rate, which stays 1 when nothing warm and no water is near.
    int32_t rate = 1;
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t n = ctx.RingNeighbour(k);
        if (n < 0) {
            continue;
        }
        const bool warm = ctx.Cell(n).isFire || ctx.Cell(n).temperature >= 101;
        if (warm) {
            // Set without a comparison, whereas water below only raises the rate. A warm cell met
            // after water therefore replaces the water rate.
            rate = DryIceConfig::SublimateWarm;
        } else if (ctx.Cell(n).elementType == ET::water) {
            if (rate < DryIceConfig::SublimateWater) {
                rate = DryIceConfig::SublimateWater;
            }
            // One draw serves two outcomes, so PercentFogWater is a running total. With thresholds
            // of 10 and 30, for example, 0 to 9 would freeze the water and 10 to 29 would make
            // fog, a chance of 20 in 100.
            const int32_t p = ctx.DrawPercent();
            if (p < DryIceConfig::PercentFreezeWater) {
                ctx.RetypeNeighbour(n, ET::ice, palettes.Color32Ice);
            } else if (p < DryIceConfig::PercentFogWater) {
                // The fog appears above the dry ice itself, not above the water cell, and only
                // when that place is air.
                const int32_t up = ctx.Neighbour(GD::Up);
                if (IsKind(ctx, up, ET::air)) {
                    ctx.RetypeNeighbour(up, ET::vapor, palettes.Color32Vapor);
                }
            }
        }
    }
    self.para2 -= rate;
    ctx.StoreVisited();
    // para2 is what is left of the block. Once it falls below 1 the cell becomes carbonDioxide,
    // and true stops SharedPowder from moving it as a powder on the same visit.
    if (self.para2 < 1) {
        ctx.Retype(ET::carbonDioxide, palettes.Color32CarbonDioxide);
        return true;
    }
    return false;
}

// Kinds that slow down ignition in PhosphorusPart. They do not put out phosphorus that is already
// burning.
bool IsColdForPhosphorus(ET kind)
{
    return kind == ET::liquidNitrogen || kind == ET::Nitrogen || kind == ET::freezeSolid || kind == ET::dryIce ||
        kind == ET::carbonDioxide || kind == ET::ice || kind == ET::snow;
}

// para3 tells the two states apart: below 1 the cell is unlit and para2 counts towards ignition,
// above that it burns and para3 is the time left. para4 spaces out the attempts to spread fire.
// Except on the visit that burns it up, the cell goes on to move as a powder.
bool PhosphorusPart(VisitContext& ctx)
{
    using C = PhosphorusConfig;
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    bool wet = false;
    bool cold = false;
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t n = ctx.RingNeighbour(k);
        if (n < 0) {
            continue;
        }
        const ET kind = ctx.Cell(n).elementType;
        if (kind == ET::water) {
            wet = true;
        } else if (IsColdForPhosphorus(kind)) {
            cold = true;
        } else if (ctx.Cell(n).isFire && self.para3 <= 0) {
            // Fire beside an unlit cell ends the ignition delay at once. The zero survives a cold
            // neighbour, since skipping the countdown leaves it at 0 and the test below still
            // passes, but water replaces it with a fresh delay.
            self.para2 = 0;
        }
    }
    if (self.para3 < 1) {
        if (wet) {
            // Drawn again on each visit with water beside the cell, so phosphorus kept wet does
            // not reach ignition; the full delay starts once the water is gone.
            self.para2 = ctx.DrawInt(C::MinDelayIgnite, C::MaxDelayIgnite);
            ctx.StoreVisited();
            return false;
        }
        bool countDown = true;
        if (cold) {
            const int32_t p = ctx.DrawPercent();
            // Cold slows the countdown without stopping it: only a draw below PercentIgniteCold
            // lets this visit count.
            if (p >= C::PercentIgniteCold) {
                countDown = false;
            }
        }
        if (countDown) {
            self.para2 -= 1;
        }
        ctx.StoreVisited();
        if (self.para2 <= 0) {
            self.isFire = true;
            // Zero makes the first burning visit spread fire straight away, because para4 drops to
            // -1 there and passes the test for 0 or less.
            self.para4 = 0;
            self.temperature = C::TemperatureBurn;
            self.para3 = ctx.DrawInt(C::MinLifeTimeBurn, C::MaxLifeTimeBurn);
            self.color = Color32{255, 246, 196, 255};
            ctx.StoreVisited();
        }
        return false;
    }
    // Water puts out a burning cell and returns it to the unlit state, with para3 at 0 and a new
    // ignition delay, so it can light again later.
    if (wet) {
        self.isFire = false;
        self.para3 = 0;
        self.temperature = 10;
        self.para2 = ctx.DrawInt(C::MinDelayIgnite, C::MaxDelayIgnite);
        self.color = ctx.DrawColour(palettes.Color32Phosphorus);
        ctx.StoreVisited();
        return false;
    }
    self.para3 -= 1;
    self.isFire = true;
    self.para4 -= 1;
    self.temperature = C::TemperatureBurn;
    ctx.StoreVisited();
    if (self.para3 <= 0) {
        const int32_t p = ctx.DrawPercent();
        // Burnt phosphorus leaves either ash or air. True ends the visit, as there is no
        // phosphorus left to move.
        if (p < C::PercentLeaveAsh) {
            ctx.Retype(ET::ash, palettes.Color32Ash);
        } else {
            RetypeFixed(ctx, ET::air, palettes.Color32Air, 0);
        }
        return true;
    }
    if (self.para4 <= 0) {
        self.para4 = ctx.DrawInt(C::MinDelayFlame, C::MaxDelayFlame);
        ctx.StoreVisited();
        for (int32_t k = 0; k < 8; ++k) {
            const int32_t n = ctx.RingNeighbour(k);
            if (n < 0) {
                continue;
            }
            const ET kind = ctx.Cell(n).elementType;
            // An unlit neighbour is not lit directly. Its para2 is set to 0 so that its own visit
            // ignites it, unless water lies beside it by then.
            if (kind == ET::phosphorus && ctx.Cell(n).para3 <= 0) {
                ctx.ReadNeighbour(n).para2 = 0;
                ctx.StoreNeighbour();
            } else if (kind == ET::air) {
                // A new number is drawn for each air cell. Fire takes the range below
                // PercentSpawnFire and vapor the next PercentSpawnSmoke numbers, so the chance of
                // vapor is PercentSpawnSmoke itself and not a running total.
                const int32_t p = ctx.DrawPercent();
                if (p < C::PercentSpawnFire) {
                    ctx.RetypeNeighbour(n, ET::fire, palettes.Color32Fire);
                } else if (p < C::PercentSpawnFire + C::PercentSpawnSmoke) {
                    ctx.RetypeNeighbour(n, ET::vapor, palettes.Color32Vapor);
                }
            }
        }
    }
    return false;
}

// The number of water cells around the quicklime selects one of three cases: none lets it cool,
// fewer than WaterCountFlood makes it react hot, and more keeps it at the flood temperature
// without fire. para2 is used up only on visits with water, and at 0 the cell becomes slakedLime.
bool QuicklimePart(VisitContext& ctx)
{
    using C = QuicklimeConfig;
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    int32_t waters = 0;
    int32_t lastWater = -1;
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t n = ctx.RingNeighbour(k);
        if (IsKind(ctx, n, ET::water)) {
            ++waters;
            // Ends up as the last water in ring order. It is the one cell that may boil away
            // below, where at least one water cell is known to exist.
            lastWater = n;
        }
    }
    if (waters == 0) {
        self.isFire = false;
        // Cooling goes in steps of 5 and stops at the first value of 10 or less, so it can end a
        // little under 10: 12 becomes 7 and then stays.
        if (self.temperature > 10) {
            self.temperature -= 5;
        }
        ctx.StoreVisited();
        return false;
    }
    if (waters < C::WaterCountFlood) {
        self.temperature = C::TemperatureReact;
        self.isFire = true;
        self.para2 -= 1;
        ctx.StoreVisited();
        const int32_t p = ctx.DrawPercent();
        // At most one water cell boils per visit, however many touch the quicklime.
        if (p < C::PercentBoilWater) {
            ctx.RetypeNeighbour(lastWater, ET::vapor, palettes.Color32Vapor);
        }
        for (int32_t k = 0; k < 8; ++k) {
            const int32_t n = ctx.RingNeighbour(k);
            // The ring is walked a second time because the first walk only counted water. IsKind
            // also covers positions off the board.
            if (IsKind(ctx, n, ET::petrol) || IsKind(ctx, n, ET::methane)) {
                const int32_t q = ctx.DrawPercent();
                if (q < C::PercentIgnite) {
                    ctx.RetypeNeighbour(n, ET::fire, palettes.Color32Fire);
                }
            }
        }
    } else {
        // With this much water the cell still uses up para2 but does not count as fire, so
        // neighbours that look at isFire do not light from it.
        self.temperature = C::TemperatureFlood;
        self.isFire = false;
        self.para2 -= 1;
        ctx.StoreVisited();
    }
    if (self.para2 <= 0) {
        ctx.Retype(ET::slakedLime, palettes.Color32SlakedLime);
        return true;
    }
    return false;
}

// Two counters with different effects: para3 falls while NaCl touches the cell and ends in rust,
// while para2 is a waiting time during which the filings do not move. Rusting is handled first, so
// it goes on during the wait.
bool IronFilingsPart(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t n = ctx.RingNeighbour(k);
        if (!IsKind(ctx, n, ET::NaCl)) {
            continue;
        }
        self.para3 -= 1;
        ctx.StoreVisited();
        if (self.para3 <= 0) {
            ctx.Retype(ET::rust, ctx.Job().Color32Rust);
            return true;
        }
        // One NaCl neighbour is enough and more do not speed up the rust, because the loop ends
        // after a single count.
        break;
    }
    if (self.para2 > 0) {
        self.para2 -= 1;
        ctx.StoreVisited();
        // Returning true skips PowderMovement, so the filings hang in place until para2 reaches 0.
        // On the visit after that the fall and slide timers begin to run.
        return true;
    }
    return false;
}

// Needs rot or soil in the ring to grow. The count in para2 pauses, without being reset, on visits
// where the seed touches neither, and at 0 the seed becomes sproutMushroom.
bool MushroomSeedPart(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    bool ground = false;
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t n = ctx.RingNeighbour(k);
        if (n < 0) {
            continue;
        }
        // Fire anywhere in the ring wins over growth, because this return is reached before the
        // ground found so far is used.
        if (ctx.Cell(n).isFire) {
            ctx.Retype(ET::ash, ctx.Job().Color32Ash);
            return true;
        }
        if (ctx.Cell(n).elementType == ET::rot || ctx.Cell(n).elementType == ET::soil) {
            ground = true;
        }
    }
    if (!ground) {
        return false;
    }
    self.para2 -= 1;
    ctx.StoreVisited();
    if (self.para2 < 1) {
        RetypeFixed(ctx, ET::sproutMushroom, ctx.Job().Color32Mushroom, 0);
        return true;
    }
    return false;
}

// para3 is 0 while unlit and 1 while burning. Unlit metal needs para2 visits with a hot neighbour
// to catch; burning metal lives for para4 visits, and para5 spaces out the flashes that charge
// fluorite.
bool MagnesiumPart(VisitContext& ctx)
{
    using C = MagnesiumConfig;
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    if (self.para3 == 0) {
        bool found = false;
        // The loop stops at the first neighbour above TemperatureIgnite, so several hot cells heat
        // the metal no faster than one.
        for (int32_t k = 0; k < 8 && !found; ++k) {
            const int32_t n = ctx.RingNeighbour(k);
            found = n >= 0 && ctx.Cell(n).temperature > C::TemperatureIgnite;
        }
        if (found) {
            self.para2 -= 1;
            ctx.StoreVisited();
            if (self.para2 <= 0) {
                self.para3 = 1;
                self.isFire = true;
                // Zero makes the first burning visit flash at once, since para5 is counted down to
                // -1 before it is tested.
                self.para5 = 0;
                self.temperature = C::TemperatureBurn;
                self.para4 = ctx.DrawInt(C::MinLifeBurn, C::MaxLifeBurn);
                // The draw gives 0 or 1, so a burning cell shows palette entry 2 or 3. It is drawn
                // again on each burning visit, which makes the metal flicker.
                self.color = palettes.Color32Magnesium[2 + ctx.DrawInt(0, 2)];
                ctx.StoreVisited();
            }
        } else if (self.para2 < C::MinTimeIgnite) {
            self.para2 = ctx.DrawInt(C::MinTimeIgnite, C::MaxTimeIgnite);
            ctx.StoreVisited();
        }
        return false;
    }
    // This change stays in the working copy until the store at the end of the function, or until
    // the ash branch stores the whole record.
    self.para4 -= 1;
    if (self.para4 <= 0) {
        self.SetBaseInfo(ET::ash, ctx.DrawColour(palettes.Color32SlakedLime));
        ctx.StoreVisited();
        return true;
    }
    self.color = palettes.Color32Magnesium[2 + ctx.DrawInt(0, 2)];
    self.para5 -= 1;
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t n = ctx.RingNeighbour(k);
        if (n < 0) {
            continue;
        }
        const ET kind = ctx.Cell(n).elementType;
        if (kind == ET::water) {
            // Water feeds the fire: each water cell takes SpeedUpWater off the remaining life and
            // becomes vapor. The shortened life is tested on the next visit, not on this one.
            self.para4 -= C::SpeedUpWater;
            ctx.RetypeNeighbour(n, ET::vapor, palettes.Color32Vapor);
        } else if (kind == ET::dryIce || kind == ET::carbonDioxide) {
            // Burning magnesium is not smothered by dryIce or carbonDioxide; it turns them into
            // coal and keeps its remaining life.
            ctx.RetypeNeighbour(n, ET::coal, palettes.Color32Coal);
        } else if (kind == ET::magnesium && ctx.Cell(n).para3 == 0) {
            // Shortens the neighbour's heating time. The neighbour still has to see heat on its
            // own visit before it lights, because that branch is the one that tests para2.
            ctx.ReadNeighbour(n).para2 -= C::SpeedUpChain;
            ctx.StoreNeighbour();
        } else if (kind == ET::air) {
            const int32_t p = ctx.DrawPercent();
            if (p < C::PercentSpawnFlame) {
                ctx.RetypeNeighbour(n, ET::flame, palettes.Color32Flame);
            }
        }
    }
    if (self.para5 <= 0) {
        self.para5 = ctx.DrawInt(C::MinDelayShine, C::MaxDelayShine);
        ForEachInDisc(ctx, C::RadiusShine, [&](int32_t n) {
            // The charge is only ever raised to ChargeFluorite, so fluorite that already holds
            // more keeps it.
            if (ctx.Cell(n).elementType == ET::fluorite && ctx.Cell(n).para1 < C::ChargeFluorite) {
                ctx.ReadNeighbour(n).para1 = C::ChargeFluorite;
                ctx.StoreNeighbour();
            }
        });
    }
    // Saves para4, para5 and the colour changed above. A return added between the countdown and
    // this line would lose them and the metal would burn longer.
    ctx.StoreVisited();
    return false;
}

// Runs the part that belongs to the stored kind, then the common movement. A part returns true
// when the visit is over, either because the cell became something else or because it has to stay
// put. A kind without a part, such as NaCl, goes straight to the movement.
void SharedPowder(VisitContext& ctx)
{
    if (KindAtVisitedIndex(ctx) == ET::dryIce && DryIcePart(ctx)) {
        return;
    }
    if (KindAtVisitedIndex(ctx) == ET::phosphorus && PhosphorusPart(ctx)) {
        return;
    }
    if (KindAtVisitedIndex(ctx) == ET::quicklime && QuicklimePart(ctx)) {
        return;
    }
    if (KindAtVisitedIndex(ctx) == ET::ironFilings && IronFilingsPart(ctx)) {
        return;
    }
    if (KindAtVisitedIndex(ctx) == ET::mushroomSeed && MushroomSeedPart(ctx)) {
        return;
    }
    if (KindAtVisitedIndex(ctx) == ET::magnesium && MagnesiumPart(ctx)) {
        return;
    }
    PowderMovement(ctx);
}

// Salt dissolves while it touches water, acid or NaOH: each such visit takes one off para2, and at
// 0 the grain turns into the liquid it touches. Until then it moves like the other powders.
void NaCl(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t n = ctx.RingNeighbour(k);
        if (!(IsKind(ctx, n, ET::water) || IsKind(ctx, n, ET::acid) || IsKind(ctx, n, ET::NaOH))) {
            continue;
        }
        self.para2 -= 1;
        ctx.StoreVisited();
        if (self.para2 <= 0) {
            // Taken as a copy before the grain is changed. The grain receives the kind and the
            // exact colour of that liquid cell, so it blends in without a drawn colour.
            const BaseElement liquid = ctx.Cell(n);
            self.SetBaseInfo(liquid.elementType, liquid.color);
            ctx.StoreVisited();
            return;
        }
        break;
    }
    SharedPowder(ctx);
}

// Soil soaks up water and then creeps sideways. para3 counts the water taken in, para2 spaces out
// the soaking and para4 the creeping. Dry soil only falls and slides; wet soil that could do
// neither looks along the row below for a lighter cell.
void Soil(VisitContext& ctx)
{
    using C = SoilConfig;
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    self.para0 -= 1;
    self.para1 -= 1;
    self.para2 -= 1;
    ctx.StoreVisited();
    // para3 may be 0 or 1 here, so soil takes in two cells of water at most and the palette index
    // used below is 1 or 2.
    if (self.para2 <= 0 && self.para3 <= 1) {
        self.para2 = C::DelayInfilt;
        ctx.StoreVisited();
        for (int32_t k = 0; k < 8; ++k) {
            const int32_t n = ctx.RingNeighbour(k);
            if (!IsKind(ctx, n, ET::water)) {
                continue;
            }
            // The water cell disappears into the soil: it becomes air, and one unit of it is kept
            // as para3.
            ctx.ReadNeighbour(n).SetBaseInfo(ET::air, palettes.Color32Air[0]);
            ctx.StoreNeighbour();
            self.para3 += 1;
            self.color = palettes.Color32Soil[self.para3];
            ctx.StoreVisited();
            break;
        }
    }
    if (FallAndSlide<C>(ctx) || self.para3 < 1) {
        return;
    }
    self.para4 -= 1;
    ctx.StoreVisited();
    if (self.para4 > 0) {
        return;
    }
    self.para4 = C::DelayMoveCross;
    ctx.StoreVisited();
    const int32_t p = ctx.DrawPercent();
    const Vector2Int down = ctx.Job().nearbyIndexs[static_cast<int32_t>(GD::Down)];
    const int32_t row = ctx.Y() + down.y;
    const int32_t step = p < 50 ? -1 : 1;
    // From column `from` (the Down position or the last cell passed), one cell at a time.
    const auto walk = [&](int32_t from, int32_t direction, int32_t& lastPassed) {
        // Starts beside `from`, so that column itself is not tested. Cells of equal density are
        // passed over, apart from dry soil, which blocks the way just as solids and denser cells
        // do.
        for (int32_t px = from + direction;; px += direction) {
            const int32_t n = ctx.IndexAt(px, row);
            if (n < 0) {
                return false;
            }
            const BaseElement& cell = ctx.Cell(n);
            if (cell.substanceState == SS::Solid || cell.density > self.density ||
                (cell.elementType == ET::soil && cell.para3 == 0)) {
                return false;
            }
            if (cell.density < self.density) {
                // The cell found may be several columns away, so this swap is a jump into the gap
                // and not a step to a touching cell.
                ctx.SwapWithNeighbour(n);
                return true;
            }
            lastPassed = px;
        }
    };
    int32_t lastPassed = ctx.X() + down.x;
    if (walk(ctx.X() + down.x, step, lastPassed)) {
        return;
    }
    int32_t unused = lastPassed;
    // The second walk starts where the first one got stuck and crosses the passed cells again.
    // From column 10, passing 11 and 12 and stopping at 13, it goes back over 11 and 10 and then
    // tries 9.
    walk(lastPassed, -step, unused);
}

// --- gunpowder, fireworkPowder, ash --------------------------------------------------------

template <class Config, ET SparkKind>
void ExplosivePowder(VisitContext& ctx)
{
    // Any burning neighbour sets the grain off before it can move. Both powders take the first
    // spark colour, and only the kind they turn into differs.
    BaseElement& self = ctx.visited;
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t n = ctx.RingNeighbour(k);
        if (n >= 0 && ctx.Cell(n).isFire) {
            RetypeFixed(ctx, SparkKind, ctx.Job().Color32Spark, 0);
            return;
        }
    }
    self.para0 -= 1;
    self.para1 -= 1;
    ctx.StoreVisited();
    // Unlike the other powders, the slide is tried only on a visit whose fall timer ran out.
    if (self.para0 > 0) {
        return;
    }
    // para0 is 0 or less here, so the fall is certain to be tried, and the slide follows only when
    // the fall is blocked and para1 has run out too.
    FallAndSlide<Config>(ctx);
}

// The timers are laid out unlike those of the other powders: para1 is the fall, para0 the sideways
// drift while falling, and para2 the slide once the ash rests. The slow random fall combined with
// the drift makes ash flutter.
void Ash(VisitContext& ctx)
{
    using C = AshConfig;
    BaseElement& self = ctx.visited;
    self.para0 -= 1;
    self.para1 -= 1;
    ctx.StoreVisited();
    const int32_t down = ctx.Neighbour(GD::Down);
    // Decided once, before the timers, and used for the rest of the visit: ash with a displaceable
    // cell below counts as falling even when its fall timer is still running.
    const bool falling = CanDisplace(ctx, down);
    if (self.para1 <= 0) {
        self.para1 = ctx.DrawInt(C::MinDelayFall, C::MaxDelayFall);
        ctx.StoreVisited();
        if (falling && ctx.Cell(down).density < self.density) {
            ctx.SwapWithNeighbour(down);
            return;
        }
    }
    if (self.para0 > 0) {
        if (falling) {
            // Falling ash leaves here, so the slide timer para2 runs only while something holds
            // the ash up.
            return;
        }
    } else {
        // Re-armed for resting ash as well; the drift itself is tried only when the ash is
        // falling.
        self.para0 = ctx.DrawInt(C::MinDelayMoveCross, C::MaxDelayMoveCross);
        ctx.StoreVisited();
        if (falling) {
            SwapWithFirstOf(ctx, GD::Left, GD::Right,
                [&](int32_t n) { return n >= 0 && ctx.Cell(n).density < self.density; });
            return;
        }
    }
    if (KindAtVisitedIndex(ctx) != ET::ash) {
        return;
    }
    self.para2 -= 1;
    ctx.StoreVisited();
    if (self.para2 > 0) {
        return;
    }
    self.para2 = ctx.DrawInt(C::MinDelayMoveDiagonal, C::MaxDelayMoveDiagonal);
    ctx.StoreVisited();
    // Reached only at rest and with para2 run out. A blocked slide waits for a new delay, since
    // para2 has already been drawn again.
    SwapWithFirstDisplaceable(ctx, GD::DownLeft, GD::DownRight);
}

// --- Liquids -------------------------------------------------------------------------------

struct Flow {
    // Bounds for DrawInt in the order fall, cross, diagonal. Of() fills them by position, so
    // moving a field here would silently mix up the delays.
    int32_t minFall, maxFall, minCross, maxCross, minDiagonal, maxDiagonal;
    bool countFall = true;   // false: para0 was counted down by the rule
    bool lavaVariant = false; // no look upward, equal density passed only for the own kind
    int32_t spillScale = 1;   // the drawn spill delay is multiplied by this
    float crossScale = 1.0f;  // the drawn cross delay is multiplied by this and rounded

    template <class Config>
    static Flow Of()
    {
        // The remaining four fields keep their defaults, which describe an ordinary liquid; Lava
        // and MeltingGlass change them afterwards.
        return {Config::MinDelayFall, Config::MaxDelayFall, Config::MinDelayMoveCross, Config::MaxDelayMoveCross,
            Config::MinDelayMoveDiagonal, Config::MaxDelayMoveDiagonal};
    }
};

// The fall, the spill and the cross step with its opening test and levelling walk; true when
// the cell moved.
bool LiquidFlow(VisitContext& ctx, const Flow& f)
{
    // Three moves are tried in a fixed order, and the first that succeeds ends the flow. para0
    // times the fall, para2 the spill and para1 the cross step. The later timers do not advance on
    // a visit that moved earlier, so a falling liquid does not age its sideways delays.
    BaseElement& self = ctx.visited;
    if (f.countFall) {
        self.para0 -= 1;
        ctx.StoreVisited();
    }
    if (FallWhenDue(ctx, self.para0, f.minFall, f.maxFall)) {
        return true;
    }
    self.para2 -= 1;
    ctx.StoreVisited();
    if (self.para2 <= 0) {
        // A larger spillScale makes the liquid thicker, because it multiplies the wait between
        // spills and not the chance that one succeeds.
        self.para2 = ctx.DrawInt(f.minDiagonal, f.maxDiagonal) * f.spillScale;
        ctx.StoreVisited();
        // The lower diagonals go first, so a liquid runs downhill before it spreads level. Each
        // pair has its own draw for left or right, and the second is made only when the first pair
        // is blocked.
        if (SwapWithFirstDisplaceable(ctx, GD::DownLeft, GD::DownRight) ||
            SwapWithFirstDisplaceable(ctx, GD::Left, GD::Right)) {
            return true;
        }
    }
    self.para1 -= 1;
    ctx.StoreVisited();
    if (self.para1 > 0) {
        return false;
    }
    self.para1 = ctx.DrawInt(f.minCross, f.maxCross);
    if (f.crossScale != 1.0f) {
        // With the default rounding mode nearbyint sends halves to the even number: a drawn 5 at
        // scale 0.5 gives 2.5 and becomes 2, and at scale 1.5 gives 7.5 and becomes 8.
        self.para1 = static_cast<int32_t>(std::nearbyint(f.crossScale * static_cast<float>(self.para1)));
    }
    ctx.StoreVisited();
    const int32_t down = ctx.Neighbour(GD::Down);
    // The cross step is only for a cell resting on something of its own density, normally more of
    // the same liquid. On a floor the spill above is the only way to spread.
    if (down < 0 || ctx.Cell(down).density != self.density) {
        return false;
    }
    // A cell shut in on both sides does not search the row below. This spares cells deep inside a
    // pool the walk, which can cross the whole board.
    bool open = CanDisplace(ctx, ctx.Neighbour(GD::Left)) || CanDisplace(ctx, ctx.Neighbour(GD::Right));
    if (!f.lavaVariant) {
        const int32_t p = ctx.DrawPercent();
        // A cell covered only from the sides gets through on about 30 visits in 100 when the cell
        // above can be displaced, so the surface of a pool levels out even where its neighbours
        // are equally high.
        if (p < 30 && CanDisplace(ctx, ctx.Neighbour(GD::Up))) {
            open = true;
        }
    }
    if (!open) {
        return false;
    }
    const TranformationTileJob& job = ctx.Job();
    const int32_t p = ctx.DrawPercent();
    const int32_t step = job.nearbyIndexs[static_cast<int32_t>(p < 50 ? GD::Left : GD::Right)].x;
    const Vector2Int downOffset = job.nearbyIndexs[static_cast<int32_t>(GD::Down)];
    const int32_t row = ctx.Y() + downOffset.y;
    // Shared by both directions and not reset between them. Starting at 10 and blocked after
    // passing 11 and 12, the second direction starts at 12, passes 11 and 10 again and goes on to
    // 9.
    int32_t x = ctx.X() + downOffset.x;
    for (const int32_t direction : {step, -step}) {
        for (;;) {
            const int32_t n = ctx.IndexAt(x + direction, row);
            if (n < 0) {
                break;
            }
            const BaseElement& cell = ctx.Cell(n);
            if (cell.substanceState == SS::Solid || cell.density > self.density) {
                break;
            }
            if (cell.density == self.density) {
                // Two liquids of equal density would otherwise be treated as one pool; this
                // variant stops at a foreign kind.
                if (f.lavaVariant && cell.elementType != self.elementType) {
                    break;
                }
                x += direction;
                continue;
            }
            // Swaps with the first lighter cell along the row, which may be far away. That is how
            // a mound drops into a distant gap in one visit.
            ctx.SwapWithNeighbour(n);
            return true;
        }
    }
    return false;
}

// How a liquid takes up and loses heat. Both From fields are inclusive, so 101 means "above 100",
// and the values below are given by position.
struct Heat {
    int32_t hotFrom, hotDrop, fireTemperature;
    bool flameIsFire, thunderSets;
    int32_t coolFrom, coolBy;
};
// Water at 10 beside a cell at 500 that is neither fire, lava nor thunder goes to 500 - 100 = 400
// and then cools by 25 on the same visit, ending at 375.
constexpr Heat kWaterAndAcidHeat{101, 100, 1450, false, true, 101, 25};
// Mercury follows its surroundings more closely: beside an ordinary cell at 300 it goes to 290 and
// then cools to 285. Flame heats it like fire, and thunder has no special effect.
constexpr Heat kMercuryHeat{51, 10, 1000, true, false, 21, 5};

void HeatUptake(VisitContext& ctx, const Heat& h)
{
    BaseElement& self = ctx.visited;
    self.paraConductivity -= 1;
    if (self.paraConductivity <= 0) {
        // thermalConductivity is the number of visits between two looks at the neighbours, so a
        // larger value makes the liquid heat more slowly. Cooling below is not tied to it.
        self.paraConductivity = self.thermalConductivity;
        for (int32_t k = 0; k < 8; ++k) {
            const int32_t n = ctx.RingNeighbour(k);
            if (n < 0) {
                continue;
            }
            const BaseElement& other = ctx.Cell(n);
            if (other.temperature >= h.hotFrom && other.temperature > self.temperature) {
                // Heat is not averaged; each neighbour is compared with the value reached so far.
                // For water, cells at 500 and then 450 give 400 first and then 350, as 450 is
                // still above 400.
                self.temperature = other.temperature - h.hotDrop;
            }
            if (other.elementType == ET::fire || (h.flameIsFire && other.elementType == ET::flame)) {
                // Fire sets a fixed temperature whatever the step above worked out. A later
                // neighbour in the ring can still change it.
                self.temperature = h.fireTemperature;
            } else if (other.elementType == ET::lava) {
                // Lava passes on its own temperature less 30 with no test of which is hotter, so
                // it also overrides a higher value taken from an earlier neighbour.
                self.temperature = other.temperature - 30;
            }
            if (h.thunderSets && other.elementType == ET::thunder) {
                self.temperature = other.temperature;
            }
        }
    }
    // Runs on every call. A liquid that has lost its heat source thus loses coolBy per visit until
    // it falls below coolFrom.
    if (self.temperature >= h.coolFrom) {
        self.temperature -= h.coolBy;
    }
    ctx.StoreVisited();
}

// Above 1000 degrees para7 counts down; once it has run out, a draw below 30 calls `turn` (true:
// the visit ends), any other re-arms para7.
template <class Turn>
bool BoilWhenHot(VisitContext& ctx, int32_t min, int32_t max, Turn turn)
{
    BaseElement& self = ctx.visited;
    if (self.temperature < 1001) {
        return false;
    }
    self.para7 -= 1;
    if (self.para7 <= 0) {
        const int32_t p = ctx.DrawPercent();
        if (p < 30) {
            // Nothing is stored after `turn`, so the callback has to write the changed cell
            // itself.
            turn();
            return true;
        }
        // A failed draw costs a whole new delay, so boiling is spread over time and a hot pool
        // does not vanish all at once.
        self.para7 = ctx.DrawInt(min, max);
    }
    ctx.StoreVisited();
    return false;
}

// Heat is taken up before the boiling test, so a temperature raised on this visit counts at once.
// Water that does not turn to vapor then flows.
void Water(VisitContext& ctx)
{
    using C = WaterConfig;
    HeatUptake(ctx, kWaterAndAcidHeat);
    if (BoilWhenHot(ctx, C::MinDelayVaporize, C::MaxDelayVaporize,
            [&] { ctx.Retype(ET::vapor, ctx.Job().Color32Vapor); })) {
        return;
    }
    LiquidFlow(ctx, Flow::Of<C>());
}

// Lava cools through stages kept in para6: 0, 1 and 2 flow, 3 is solid. para3, para4 and para5
// hold the length of the first three stages, and each change sets a new colour and temperature.
void Lava(VisitContext& ctx)
{
    using C = LavaConfig;
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    // Solid lava stays on the board as lava, but its rule does nothing more.
    if (self.para6 > 2) {
        return;
    }
    self.para0 -= 1;
    if (self.para6 == 0) {
        self.para3 -= 1;
        if (self.para3 <= 0) {
            self.para6 = 1;
            self.color = palettes.Color32Lava[1];
            self.temperature = C::TemperatureState2;
        }
    } else if (self.para6 == 1) {
        self.para4 -= 1;
        if (self.para4 <= 0) {
            self.para6 = 2;
            self.color = palettes.Color32Lava[2];
            self.temperature = C::TemperatureState3;
        }
    } else {
        self.para5 -= 1;
        if (self.para5 <= 0) {
            self.para6 = 3;
            self.color = palettes.Color32Lava[3];
            // From here on acid can eat the cell, it no longer lights its neighbours, and liquids
            // treat it as a wall because its state is Solid.
            self.isCanCorrode = true;
            self.isFire = false;
            self.substanceState = SS::Solid;
            self.temperature = 10;
        }
    }
    ctx.StoreVisited();
    // para0 is at or below 0 only on visits where a fall is due, so the fire above appears at that
    // pace: 5 chances in 1000 per due fall, and only into air.
    if (self.para0 <= 0) {
        const int32_t up = ctx.Neighbour(GD::Up);
        if (IsKind(ctx, up, ET::air) && ctx.DrawInt(0, 1000) < 5) {
            ctx.RetypeNeighbour(up, ET::fire, palettes.Color32Fire);
        }
    }
    Flow flow = Flow::Of<C>();
    // para0 was already counted down at the top, where the fire test needs it. Counting it again
    // would halve the delay.
    flow.countFall = false;
    flow.lavaVariant = true;
    // Cooler lava is thicker: stages 0, 1 and 2 multiply the spill delay by 1, 2 and 3 and the
    // cross delay by 0.5, 1 and 1.5.
    flow.spillScale = self.para6 + 1;
    flow.crossScale = static_cast<float>(self.para6 + 1) / 2.0f;
    LiquidFlow(ctx, flow);
}

// Kinds and states that freezing passes over.
bool ResistsFreezing(const BaseElement& cell)
{
    const ET kind = cell.elementType;
    // freezeSolid has to be in this list: freezing such a cell again would put freezeSolid itself
    // into para0 and lose the kind it should thaw back to.
    return kind == ET::ice || kind == ET::snow || kind == ET::bomb || kind == ET::meteor || kind == ET::nuclearBomb ||
        kind == ET::grenade || kind == ET::liquidNitrogen || kind == ET::freezeSolid || cell.isFire ||
        cell.substanceState == SS::Gas || cell.substanceState == SS::space;
}

// Reads cell n into the neighbour copy, keeps its kind in para0 and its colour in para1 to para3,
// and makes the copy freezeSolid with the colour paled; the caller finishes and stores it.
BaseElement& FreezeNeighbour(VisitContext& ctx, int32_t n)
{
    BaseElement& frozen = ctx.ReadNeighbour(n);
    // FreezeSolid reads para0 to para3 back when the cell thaws. They are filled before
    // SetBaseInfo changes the kind and colour, and they must come through that call unchanged.
    frozen.para0 = static_cast<int32_t>(frozen.elementType);
    frozen.para1 = frozen.color.r;
    frozen.para2 = frozen.color.g;
    frozen.para3 = frozen.color.b;
    uint8_t channels[4] = {frozen.color.r, frozen.color.g, frozen.color.b, frozen.color.a};
    for (uint8_t& c : channels) {
        // Moves each channel four fifths of the way to 255: 55 becomes 255 - 200 * 0.2 = 215, 0
        // becomes 204, and 255 stays.
        c = static_cast<uint8_t>(255.0f + (static_cast<float>(c) - 255.0f) * 0.2f);
    }
    frozen.SetBaseInfo(ET::freezeSolid, Color32{channels[0], channels[1], channels[2], channels[3]});
    return frozen;
}

// The ring neighbour k steps after a drawn start, as freezing visits the ring.
int32_t DrawnRingNeighbour(VisitContext& ctx, int32_t k)
{
    // 80 is a multiple of 8, so each offset is equally likely. The number is drawn anew on each
    // call: 13 with k = 2 gives 15 % 8 = 7. Eight calls may therefore return one neighbour twice
    // and miss another.
    return ctx.RingNeighbour((ctx.DrawInt(0, 80) + k) % 8);
}

void LiquidNitrogen(VisitContext& ctx)
{
    using C = LiquidNitrogenConfig;
    BaseElement& self = ctx.visited;
    const int32_t up = ctx.Neighbour(GD::Up);
    // Only the surface evaporates: a cell covered by more liquidNitrogen, or at the top edge of
    // the board, keeps its para7.
    if (up >= 0 && ctx.Cell(up).elementType != ET::liquidNitrogen) {
        self.para7 -= 1;
    }
    if (self.para7 <= 0) {
        RetypeFixed(ctx, ET::Nitrogen, ctx.Job().Color32Nitrogen, 0);
        return;
    }
    ctx.StoreVisited();
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t n = DrawnRingNeighbour(ctx, k);
        if (n < 0 || ResistsFreezing(ctx.Cell(n))) {
            continue;
        }
        // Far below the -101 that FreezeSolid requires, so a cell frozen here goes on to freeze
        // cells of its own.
        FreezeNeighbour(ctx, n).temperature = -1000;
        ctx.StoreNeighbour();
    }
    LiquidFlow(ctx, Flow::Of<C>());
}

// After the flow, from the record at the visit index: when it is still `kind` and para3 has run
// out, para3 is re-armed and stored and a ring neighbour drawn to trade places with; -1 when the
// step is not due or the drawn neighbour is off the board.
template <class Config>
int32_t DiffusionPartner(VisitContext& ctx, ET kind)
{
    // The flow may have moved the cell away, and another kind may now lie at the visit position.
    // Reading again and comparing the kind keeps the reaction from being applied to that one. The
    // caller counts para3 down.
    BaseElement& self = ctx.visited;
    ctx.ReadVisited();
    if (self.elementType != kind || self.para3 > 0) {
        return -1;
    }
    self.para3 = ctx.DrawInt(Config::MinDelayDiffuse, Config::MaxDelayDiffuse);
    ctx.StoreVisited();
    return ctx.NeighbourIndex(ctx.DrawRingNeighbour());
}

// para5 times the corrosion and para4 is the strength left. The steps run in the order heat,
// boiling, flow, mixing and corrosion; each of the last two reads the cell again, because the step
// before may have put something else here.
void Acid(VisitContext& ctx)
{
    using C = AcidConfig;
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    self.para3 -= 1;
    self.para5 -= 1;
    ctx.StoreVisited();
    HeatUptake(ctx, kWaterAndAcidHeat);
    if (BoilWhenHot(ctx, C::MinDelayVaporize, C::MaxDelayVaporize,
            [&] { RetypeFixed(ctx, ET::acidGas, palettes.Color32Acid, 0); })) {
        return;
    }
    LiquidFlow(ctx, Flow::Of<C>());

    const int32_t partner = DiffusionPartner<C>(ctx, ET::acid);
    // Trading places with water or other acid spreads the acid through a pool, where equal
    // densities would keep the flow from mixing them.
    if (IsKind(ctx, partner, ET::water) || IsKind(ctx, partner, ET::acid)) {
        ctx.SwapWithNeighbour(partner);
    }

    // Corrosion.
    ctx.ReadVisited();
    if (self.elementType != ET::acid || self.para5 > 0) {
        return;
    }
    self.para5 = ctx.DrawInt(C::MinDelayCorrode, C::MaxDelayCorrode);
    ctx.StoreVisited();
    // Spent acid turns to air when its corrosion timer next runs out, even if nothing around it
    // could be eaten.
    if (self.para4 < 1) {
        ctx.Retype(ET::air, palettes.Color32Air);
        return;
    }
    const int32_t p = ctx.DrawPercent();
    const GD order[3][3] = {
        {GD::Down, GD::DownLeft, GD::DownRight},
        {GD::DownLeft, GD::Down, GD::DownRight},
        {GD::DownRight, GD::Down, GD::DownLeft},
    };
    // Below 60 straight down is tried first, from 60 to 79 the left diagonal, and from 80 on the
    // right one. The other two directions follow as fallbacks, so the first corrodible cell of the
    // three is eaten.
    for (const GD direction : order[p < 60 ? 0 : p < 80 ? 1 : 2]) {
        const int32_t n = ctx.Neighbour(direction);
        if (n < 0 || !ctx.Cell(n).isCanCorrode) {
            continue;
        }
        // One unit of strength per eaten cell. That cell becomes air first and the acid then swaps
        // into it, so the acid digs its way down and leaves air behind.
        self.para4 -= 1;
        BaseElement& eaten = ctx.ReadNeighbour(n);
        eaten.SetBaseInfo(ET::air, ctx.DrawColour(palettes.Color32Air));
        ctx.StoreNeighbour();
        ctx.SwapWithNeighbour(n);
        return;
    }
}

// para5 is 0 until the petrol touches fire. Then para4 decides between two fates: the cell is
// thrown off as a spark, or it is set alight with para5 at 1 and burns for para3 visits, lighting
// the air around it. Burning petrol still flows.
void Petrol(VisitContext& ctx)
{
    using C = PetrolConfig;
    BaseElement& self = ctx.visited;
    const TranformationTileJob& job = ctx.Job();
    bool caughtFire = false;
    if (self.para5 == 0) {
        bool touched = false;
        for (int32_t k = 0; k < 8 && !touched; ++k) {
            const int32_t n = ctx.RingNeighbour(k);
            touched = n >= 0 && ctx.Cell(n).isFire;
        }
        if (touched) {
            ctx.ReadVisited();
            if (self.para4 < C::ProbabilitySpawnSpark) {
                self.SetBaseInfo(ET::air, job.Color32Air[0]);
                const Vector2Int up = job.nearbyIndexs[static_cast<int32_t>(GD::Up)];
                // Three times the upward offset places the spark three cells above the petrol.
                const int32_t n = ctx.IndexAt(ctx.X() + 3 * up.x, ctx.Y() + 3 * up.y);
                // When that place is solid or off the board no spark appears, but the petrol is
                // used up all the same.
                if (n >= 0 && ctx.Cell(n).substanceState != SS::Solid) {
                    BaseElement& spark = ctx.ReadNeighbour(n);
                    spark.SetBaseInfo(ET::spark, job.Color32Spark[0]);
                    spark.para4 = ctx.DrawInt(1, 5);
                    ctx.StoreNeighbour();
                }
                ctx.StoreVisited();
                return;
            }
            self.para5 = 1;
            ctx.StoreVisited();
            caughtFire = true;
        }
    }
    if (self.para5 != 0) {
        ctx.ReadVisited();
        if (self.para3 < 1) {
            RetypeFixed(ctx, ET::air, job.Color32Air, 0);
            return;
        }
        self.para3 -= 1;
        ctx.StoreVisited();
        for (int32_t k = 0; k < 8; ++k) {
            const int32_t n = ctx.RingNeighbour(k);
            if (IsKind(ctx, n, ET::air)) {
                BaseElement& fire = ctx.ReadNeighbour(n);
                fire.SetBaseInfo(ET::fire, ctx.DrawColour(job.Color32Fire));
                // The Flame rule subtracts 1 before testing para1, so this fire can rise on its
                // very first visit.
                fire.para1 = 1;
                ctx.StoreNeighbour();
            }
        }
        // On the visit that lights it the petrol burns in place; flowing resumes on the next one.
        if (caughtFire) {
            return;
        }
    }
    LiquidFlow(ctx, Flow::Of<C>());
}

void NaOH(VisitContext& ctx)
{
    using C = NaOHConfig;
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    self.para3 -= 1;
    self.para5 -= 1;
    ctx.StoreVisited();
    // The flow comes first and the mixing step works with whatever it leaves at this position.
    // DiffusionPartner returns -1 when that is no longer NaOH.
    LiquidFlow(ctx, Flow::Of<C>());
    const int32_t n = DiffusionPartner<C>(ctx, ET::NaOH);
    if (n < 0) {
        return;
    }
    const ET kind = ctx.Cell(n).elementType;
    if (kind == ET::water || kind == ET::NaOH) {
        ctx.SwapWithNeighbour(n);
    } else if (kind == ET::acid) {
        // Neutralisation uses up both cells: this one becomes NaCl and the acid becomes water, so
        // the number of filled cells stays the same.
        self.SetBaseInfo(ET::NaCl, ctx.DrawColour(palettes.Color32NaCl));
        BaseElement& other = ctx.ReadNeighbour(n);
        other.SetBaseInfo(ET::water, ctx.DrawColour(palettes.Color32Water));
        ctx.StoreVisited();
        ctx.StoreNeighbour();
    }
}

// --- Gases ---------------------------------------------------------------------------------

// vapor and acidGas.
template <class Config>
void CondensingGas(VisitContext& ctx, bool vapor)
{
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    // para2 is the life of the gas. It is tested before the countdown further down, so the cell
    // turns to air on the visit after it reached 0.
    if (self.para2 < 1) {
        RetypeFixed(ctx, ET::air, palettes.Color32Air, 0);
        return;
    }
    const int32_t up = ctx.Neighbour(GD::Up);
    // The top edge of the board counts as a ceiling, just like a solid above.
    bool ceiling = up < 0 || ctx.Cell(up).substanceState == SS::Solid;
    if (vapor && !ceiling) {
        const ET kind = ctx.Cell(up).elementType;
        // Vapor also condenses under these gases. acidGas skips this test and needs an edge or a
        // solid.
        ceiling = kind == ET::methane || kind == ET::neon || kind == ET::Nitrogen;
    }
    bool condensed = false;
    if (ceiling) {
        const int32_t p = ctx.DrawPercent();
        // About 15 visits in 100 under a ceiling turn the gas back into its liquid, so drops form
        // gradually.
        if (p < 15) {
            ctx.ReadVisited();
            if (vapor) {
                ctx.Retype(ET::water, palettes.Color32Water);
            } else {
                ctx.Retype(ET::acid, palettes.Color32Acid);
            }
            condensed = true;
        }
    }
    self.para0 -= 1;
    self.para1 -= 1;
    self.para2 -= 1;
    ctx.StoreVisited();
    // Rises into any gas, not only air.
    if (MoveWhenDue(ctx, self.para0, Config::MinDelayFlyUp, Config::MaxDelayFlyUp, GD::Up,
            [&](int32_t n) { return IsState(ctx, n, SS::Gas); }) ||
        condensed) {
        // `condensed` is tested after the rise, so it only cancels the sideways drift.
        return;
    }
    DriftWhenDue(ctx, self.para1, Config::MinDelayCross, Config::MaxDelayCross);
}

// Count down, rise into air, drift, slant.
template <class Config>
void RisingGasMotion(VisitContext& ctx, int32_t slantMax)
{
    BaseElement& self = ctx.visited;
    self.para0 -= 1;
    self.para1 -= 1;
    self.para2 -= 1;
    ctx.StoreVisited();
    const auto isAir = [&](int32_t n) { return IsKind(ctx, n, ET::air); };
    // Each helper returns false both when its timer still runs and when its move is blocked, so
    // the next one gets its turn on the same visit. The slant is reached only when neither moved
    // and para2 has run out.
    if (MoveWhenDue(ctx, self.para0, Config::MinDelayFlyUp, Config::MaxDelayFlyUp, GD::Up, isAir) ||
        DriftWhenDue(ctx, self.para1, Config::MinDelayCross, Config::MaxDelayCross) || self.para2 > 0) {
        return;
    }
    self.para2 = ctx.DrawInt(Config::MinDelayDiagonal, slantMax);
    ctx.StoreVisited();
    // The slant needs gas directly above, of whatever kind, while the diagonal target itself must
    // be air. Under a solid or a liquid the gas does not slip round the corner.
    if (!IsState(ctx, ctx.Neighbour(GD::Up), SS::Gas)) {
        return;
    }
    SwapWithFirstOf(ctx, GD::UpLeft, GD::UpRight, isAir);
}

void Methane(VisitContext& ctx)
{
    using C = MethaneConfig;
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t n = ctx.RingNeighbour(k);
        if (n >= 0 && ctx.Cell(n).isFire) {
            ctx.ReadVisited();
            ctx.Retype(ET::fire, ctx.Job().Color32Fire);
            // Set after Retype so that it replaces the life the new fire would otherwise have.
            // Flame subtracts 1 per visit and removes the fire at 0, so it burns out on its 40th
            // visit.
            ctx.visited.para0 = 40;
            ctx.StoreVisited();
            return;
        }
    }
    // Methane has no life counter: without fire beside it, it stays and only moves.
    RisingGasMotion<C>(ctx, C::MinDelayDiagonal);
}

// Ages in para3, smothers fire and chokes small creatures in its ring, then sinks. para0 times the
// sinking and para1 the spreading, which advances only on visits where the gas did not sink.
void CarbonDioxide(VisitContext& ctx)
{
    using C = CarbonDioxideConfig;
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    self.para3 -= 1;
    ctx.StoreVisited();
    if (self.para3 < 1) {
        RetypeFixed(ctx, ET::air, palettes.Color32Air, 0);
        return;
    }
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t n = ctx.RingNeighbour(k);
        if (n < 0) {
            continue;
        }
        const ET kind = ctx.Cell(n).elementType;
        if (kind == ET::fire || kind == ET::flame) {
            // Each fire or flame in the ring gets its own draw, so several can go out on one
            // visit.
            if (ctx.DrawPercent() < C::PercentSmother) {
                RetypeNeighbourFixed(ctx, n, ET::air, palettes.Color32Air, 0);
            }
        } else if (IsSmallCreature(kind)) {
            if (ctx.DrawPercent() < C::PercentChoke) {
                ctx.RetypeNeighbour(n, ET::ash, palettes.Color32Ash);
            }
        }
    }
    // Sinks and spreads only into lighter gas.
    const auto lighterGas = [&](int32_t n) { return IsState(ctx, n, SS::Gas) && ctx.Cell(n).density < self.density; };
    self.para0 -= 1;
    ctx.StoreVisited();
    if (MoveWhenDue(ctx, self.para0, C::MinDelayFall, C::MaxDelayFall, GD::Down, lighterGas)) {
        return;
    }
    self.para1 -= 1;
    ctx.StoreVisited();
    if (self.para1 > 0) {
        return;
    }
    self.para1 = ctx.DrawInt(C::MinDelaySpread, C::MaxDelaySpread);
    ctx.StoreVisited();
    // A single draw sets the side for both pairs: below 50 the order is DownLeft, DownRight, Left,
    // Right, otherwise the mirror image. The diagonals come first, so the gas gathers in hollows.
    const bool p = ctx.DrawPercent() < 50;
    const GD order[4] = {p ? GD::DownLeft : GD::DownRight, p ? GD::DownRight : GD::DownLeft, p ? GD::Left : GD::Right,
        p ? GD::Right : GD::Left};
    for (const GD d : order) {
        const int32_t n = ctx.Neighbour(d);
        if (lighterGas(n)) {
            ctx.SwapWithNeighbour(n);
            return;
        }
    }
}

// The wave a resting cell catches: thunder beside it starts the next one, a charged neighbour
// (para4 1) of a kind that passes it on gives its own when that is later; the first in ring
// order counts.
template <class PassesOn>
std::optional<int32_t> CaughtWave(VisitContext& ctx, PassesOn passesOn)
{
    const BaseElement& self = ctx.visited;
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t n = ctx.RingNeighbour(k);
        if (n < 0) {
            continue;
        }
        const BaseElement& other = ctx.Cell(n);
        if (other.elementType == ET::thunder) {
            // para5 numbers the waves a cell has seen. A cell at 3 beside thunder starts wave 4.
            return self.para5 + 1;
        }
        // Only a later wave is taken. A cell at 3 takes wave 4 from a charged neighbour and does
        // not hand it back to a cell already at 4, so a wave runs outward once and does not
        // bounce.
        if (passesOn(other.elementType) && other.para4 == 1 && other.para5 > self.para5) {
            return other.para5;
        }
    }
    return std::nullopt;
}

// Neon and Nitrogen light up when a wave reaches them. para4 is 1 while lit, para3 the visits of
// light left, para5 the last wave seen and para6 the visits spent dark. Lit or dark, the gas goes
// on to rise.
template <class Config>
void GlowingGas(VisitContext& ctx, const PaletteView& palette)
{
    BaseElement& self = ctx.visited;
    if (self.para4 != 0) {
        self.para6 = 0;
    } else {
        self.para6 += 1;
        // After 50 dark visits the wave number is forgotten. Without this, a cell that had seen a
        // high number would ignore a new wave that starts from a low one.
        if (self.para6 >= 50) {
            self.para6 = 0;
            self.para5 = 0;
        }
    }
    ctx.StoreVisited();
    if (self.para4 == 1) {
        self.para3 -= 1;
        if (self.para3 <= 0) {
            self.para4 = 0;
            self.color = palette[0];
        }
        ctx.StoreVisited();
    } else {
        // Either gas passes the wave to the other, so a mixed cloud lights up as a whole. Lit
        // cells do not look for a wave.
        const std::optional<int32_t> wave =
            CaughtWave(ctx, [](ET kind) { return kind == ET::neon || kind == ET::Nitrogen; });
        if (wave) {
            ctx.ReadVisited();
            self.para4 = 1;
            self.color = palette[1];
            self.para5 = *wave;
            self.para3 = ctx.DrawInt(Config::MinTimeLight, Config::MaxTimeLight);
            ctx.StoreVisited();
        }
    }
    RisingGasMotion<Config>(ctx, Config::MinDelayDiagonal);
}

void MercuryVapor(VisitContext& ctx)
{
    using C = MercuryVaporConfig;
    BaseElement& self = ctx.visited;
    self.para3 -= 1;
    ctx.StoreVisited();
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t n = ctx.RingNeighbour(k);
        if (n < 0) {
            continue;
        }
        const ET kind = ctx.Cell(n).elementType;
        if (kind == ET::ice || kind == ET::snow || kind == ET::liquidNitrogen || kind == ET::Nitrogen ||
            kind == ET::freezeSolid) {
            if (ctx.DrawPercent() < C::PercentCondenseCold) {
                // Cold leads to the same end as old age: para3 at 0 makes the vapor condense into
                // mercury just below, after the rest of the ring has been handled.
                self.para3 = 0;
            }
        } else if (IsSmallCreature(kind)) {
            if (ctx.DrawPercent() < C::PercentPoison) {
                ctx.RetypeNeighbour(n, ET::ash, ctx.Job().Color32Ash);
            }
        }
    }
    if (self.para3 <= 0) {
        ctx.Retype(ET::mercury, ctx.Job().Color32Mercury);
        return;
    }
    ctx.ReadVisited();
    // The other rising gases pass MinDelayDiagonal here; this one passes the upper bound, so its
    // slant delay varies.
    RisingGasMotion<C>(ctx, C::MaxDelayDiagonal);
}

// --- freezeSolid, meltingGlass -------------------------------------------------------------

void FreezeSolid(VisitContext& ctx)
{
    using C = FreezeSolidConfig;
    BaseElement& self = ctx.visited;
    self.para4 -= 1;
    self.para5 -= 1;
    ctx.StoreVisited();
    // Once para4 has run out and while it is colder than -100, a frozen cell spreads the frost.
    // para5 is the time until it thaws, and para0 to para3 hold the kind and colour to return to.
    if (self.para4 <= 0 && self.temperature <= -101) {
        for (int32_t k = 0; k < 8; ++k) {
            const int32_t n = DrawnRingNeighbour(ctx, k);
            if (n < 0) {
                continue;
            }
            const BaseElement& cell = ctx.Cell(n);
            if (ResistsFreezing(cell)) {
                // A hot or burning neighbour cannot be frozen and takes away the remaining frost
                // time, so the cell thaws on this visit unless a neighbour frozen later in the
                // loop adds time again.
                if (cell.isFire || cell.temperature >= 301) {
                    self.para5 = 0;
                }
                continue;
            }
            BaseElement& frozen = FreezeNeighbour(ctx, n);
            // The new cell is 35 to 74 degrees warmer than this one: from -1000 it lands between
            // -965 and -926. As each generation is warmer, the spread dies out once a cell is
            // above -101.
            frozen.temperature = ctx.DrawInt(0, 40) + self.temperature + 35;
            // The new cell gets 3 to 24 visits less than this one has left, so frost tends to thaw
            // from its outer edge inwards.
            frozen.para5 = self.para5 - ctx.DrawInt(0, 22) - 3;
            ctx.StoreNeighbour();
            // Must come before para4 is drawn again, because it adds the old value, which is 0 or
            // less. With para4 at 0 the cell gains 5 to 29 visits, with -2 it gains 3 to 27.
            self.para5 = self.para5 + ctx.DrawInt(0, 25) + self.para4 + 5;
            self.para4 = ctx.DrawInt(C::MinDelayFreeze, C::MaxDelayFreeze);
            ctx.StoreVisited();
            // One neighbour is frozen per expired delay, so the frost creeps.
            break;
        }
    }
    if (self.para5 > 0) {
        return;
    }
    // Frozen water comes back as ice and not as water. The same branch takes a para0 that names no
    // element, which keeps the cast below within the known kinds.
    if (self.para0 == static_cast<int32_t>(ET::water) || !IsValidElementType(self.para0)) {
        self.SetBaseInfo(ET::ice, ctx.Job().Color32Ice[0]);
    } else {
        // The colour is rebuilt from the saved channels. Alpha was not saved, so the thawed cell
        // gets 255.
        self.SetBaseInfo(static_cast<ET>(self.para0), Color32{static_cast<uint8_t>(self.para1),
                                                          static_cast<uint8_t>(self.para2),
                                                          static_cast<uint8_t>(self.para3), 255});
    }
    ctx.StoreVisited();
}

// Molten glass flows like lava until para3 runs out and then sets as glass. para0 is counted down
// here, which is why the flow must not count it.
void MeltingGlass(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    self.para0 -= 1;
    self.para3 -= 1;
    if (self.para3 <= 0) {
        RetypeFixed(ctx, ET::glass, ctx.Job().Color32Glass, 0);
        return;
    }
    ctx.StoreVisited();
    Flow flow = Flow::Of<MeltingGlassConfig>();
    flow.countFall = false;
    flow.lavaVariant = true;
    LiquidFlow(ctx, flow);
}

// --- mercury -------------------------------------------------------------------------------

void Mercury(VisitContext& ctx)
{
    using C = MercuryConfig;
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    HeatUptake(ctx, kMercuryHeat);
    // para4 is 1 while the mercury carries a charge, para3 is the charge time left and para5 the
    // wave number. para7 counts uncharged visits, the part para6 plays in GlowingGas.
    if (self.para4 == 1) {
        self.para7 = 0;
        self.para3 -= 1;
        if (self.para3 <= 0) {
            self.para4 = 0;
            self.color = ctx.DrawColour(palettes.Color32Mercury);
        }
        ctx.StoreVisited();
        const int32_t p = ctx.DrawPercent();
        if (p < C::PercentSpawnSpark) {
            // A single drawn neighbour is looked at, so a charged cell throws at most one spark
            // per visit, and none when that neighbour is not air.
            const int32_t n = ctx.NeighbourIndex(ctx.DrawRingNeighbour());
            if (IsKind(ctx, n, ET::air)) {
                RetypeNeighbourFixed(ctx, n, ET::spark, palettes.Color32Spark, 0);
            }
        }
    } else {
        self.para7 += 1;
        if (self.para7 >= 50) {
            self.para7 = 0;
            self.para5 = 0;
        }
        ctx.StoreVisited();
        // Only mercury hands the charge on here; a glowing gas beside it does not.
        const std::optional<int32_t> wave = CaughtWave(ctx, [](ET kind) { return kind == ET::mercury; });
        if (wave) {
            self.para4 = 1;
            self.para5 = *wave;
            self.para3 = ctx.DrawInt(C::MinTimeCharge, C::MaxTimeCharge);
            self.color = Color32{214, 240, 255, 255};
            ctx.StoreVisited();
        }
    }
    int32_t metal = -1;
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t n = ctx.RingNeighbour(k);
        if (n < 0) {
            continue;
        }
        const ET kind = ctx.Cell(n).elementType;
        if (IsSmallCreature(kind)) {
            if (ctx.DrawPercent() < C::PercentPoison) {
                ctx.RetypeNeighbour(n, ET::ash, palettes.Color32Ash);
            }
        }
        if (kind == ET::metal || kind == ET::ironFilings) {
            // The last metal or ironFilings in ring order is the one dissolved later.
            metal = n;
        }
    }
    ctx.ReadVisited();
    if (metal >= 0) {
        self.para6 -= 1;
        ctx.StoreVisited();
        if (self.para6 <= 0) {
            // The metal cell becomes mercury while this cell becomes air, so the mercury moves
            // into the metal and its amount does not grow.
            ctx.RetypeNeighbour(metal, ET::mercury, palettes.Color32Mercury);
            RetypeFixed(ctx, ET::air, palettes.Color32Air, 0);
            return;
        }
    } else if (self.para6 <= 0) {
        // Without metal nearby only a count that has run out is drawn again; one that is part way
        // down is kept for the next contact.
        self.para6 = ctx.DrawInt(C::MinDelayAmalgam, C::MaxDelayAmalgam);
        ctx.StoreVisited();
    }
    if (self.temperature >= C::TemperatureBoil) {
        // para8 is the boiling delay and advances only at TemperatureBoil or above, so mercury
        // that cools in between keeps the count it has reached.
        self.para8 -= 1;
        ctx.StoreVisited();
        if (self.para8 <= 0) {
            ctx.Retype(ET::mercuryVapor, palettes.Color32MercuryVapor);
            return;
        }
    }
    LiquidFlow(ctx, Flow::Of<C>());
}

// --- Sodium --------------------------------------------------------------------------------

bool WetsSodium(VisitContext& ctx, int32_t n)
{
    return IsKind(ctx, n, ET::water) || IsKind(ctx, n, ET::acid) || IsKind(ctx, n, ET::NaOH);
}

void FlipDirection(int32_t& direction)
{
    // Values other than 1 become 1, so a direction still at 0 turns into a usable one on the first
    // flip.
    direction = direction == 1 ? 2 : 1;
}

void SodiumExplosion(VisitContext& ctx)
{
    using C = SodiumConfig;
    const JobPalettes& palettes = ctx.Job();
    ET product = ET::air;
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t n = ctx.RingNeighbour(k);
        if (IsKind(ctx, n, ET::acid)) {
            // Acid decides the product wherever it lies in the ring, hence the early exit, while
            // water and NaOH only set a choice that acid may still replace. This has to be settled
            // before the blast, which turns liquids into vapor.
            product = ET::NaCl;
            break;
        }
        if (IsKind(ctx, n, ET::water) || IsKind(ctx, n, ET::NaOH)) {
            product = ET::NaOH;
        }
    }
    ForEachInDisc(ctx, C::ExplosionRadius, [&](int32_t n) {
        const SS state = ctx.Cell(n).substanceState;
        // Solids hold against the blast, and other Sodium is spared so that it can react on its
        // own. The centre of the disc is this cell, which the same test leaves alone.
        if (ctx.Cell(n).elementType == ET::Sodium || state == SS::Solid || state == SS::space) {
            return;
        }
        const int32_t p = ctx.DrawPercent();
        if (state == SS::Liquid) {
            if (p < C::PercentBlastLiquid) {
                ctx.RetypeNeighbour(n, ET::vapor, palettes.Color32Vapor);
            }
        } else if (state == SS::Gas) {
            if (p < C::PercentBlastSpark) {
                RetypeNeighbourFixed(ctx, n, ET::spark, palettes.Color32Spark, 0);
            } else if (p < C::PercentBlastFire) {
                ctx.RetypeNeighbour(n, ET::fire, palettes.Color32Fire);
            }
        }
    });
    if (product == ET::NaOH) {
        RetypeFixed(ctx, ET::NaOH, palettes.Color32NaOH, 0);
    } else if (product == ET::NaCl) {
        ctx.Retype(ET::NaCl, palettes.Color32NaCl);
    } else {
        RetypeFixed(ctx, ET::air, palettes.Color32Air, 0);
    }
}

// Dry sodium is a powder; the first contact with water, acid or NaOH sets para5 to 1 and starts
// the reaction for good. para1 then changes from slide timer to fuse, and the cell floats, drifts
// and burns until the fuse or its life in para3 ends.
void Sodium(VisitContext& ctx)
{
    using C = SodiumConfig;
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    self.para0 -= 1;
    self.para1 -= 1;
    ctx.StoreVisited();

    if (self.para5 == 0) {
        for (int32_t k = 0; k < 8; ++k) {
            if (WetsSodium(ctx, ctx.RingNeighbour(k))) {
                self.para5 = 1;
                // Overwrites the slide timer with the fuse. The call to FallAndSlide that follows
                // can still let the grain fall on this visit, but it slides only if para1 is 0 or
                // less.
                self.para1 = ctx.DrawInt(C::MinDelayExplosion, C::MaxDelayExplosion);
                ctx.StoreVisited();
                break;
            }
        }
        FallAndSlide<C>(ctx);
        return;
    }

    int32_t sparkChance = 2;
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t n = ctx.RingNeighbour(k);
        if (n < 0) {
            continue;
        }
        const ET kind = ctx.Cell(n).elementType;
        const SS state = ctx.Cell(n).substanceState;
        if (kind == ET::acid) {
            // Raises the chance of a spark from 2 to 5 in 1000, but only for the ring positions
            // handled after the acid was met.
            sparkChance = 5;
        }
        if (state == SS::Liquid) {
            if (kind == ET::water || kind == ET::NaOH) {
                // The draw runs to 999, so PercentReactWater is a chance in a thousand; the same
                // goes for PercentReactAcid.
                if (ctx.DrawInt(0, 1000) < C::PercentReactWater) {
                    ctx.RetypeNeighbour(n, ET::methane, palettes.Color32Methane);
                }
            } else if (kind == ET::acid) {
                if (ctx.DrawInt(0, 1000) < C::PercentReactAcid) {
                    ctx.RetypeNeighbour(n, ET::methane, palettes.Color32Methane);
                }
            } else if (ctx.DrawInt(0, 1000) < 5) {
                RetypeNeighbourFixed(ctx, n, ET::air, palettes.Color32Air, 0);
            }
        } else if (state == SS::Gas) {
            const int32_t p = ctx.DrawPercent();
            if (p < (kind == ET::methane ? C::PercentIgniteMethane : 50)) {
                ctx.RetypeNeighbour(n, ET::fire, palettes.Color32Fire);
            }
            // A second, separate draw, so a spark can replace the fire that was just placed in the
            // same cell.
            const int32_t q = ctx.DrawInt(0, 1000);
            if (q < sparkChance) {
                RetypeNeighbourFixed(ctx, n, ET::spark, palettes.Color32Spark, 0);
            }
        }
    }
    self.para2 -= 1;
    self.para3 -= 1;
    self.para4 -= 1;
    self.para7 -= 1;
    self.para8 -= 1;
    ctx.StoreVisited();
    // The end of life is tested before the fuse. If both run out on the same visit, the sodium
    // vanishes without an explosion.
    if (self.para3 <= 0) {
        RetypeFixed(ctx, ET::air, palettes.Color32Air, 0);
        return;
    }
    if (self.para1 <= 0) {
        SodiumExplosion(ctx);
        return;
    }
    if (self.para2 <= 0) {
        self.para2 = ctx.DrawInt(C::MinDelayChangeDirection, C::MaxDelayChangeDirection);
        FlipDirection(self.para6);
        ctx.StoreVisited();
    }
    if (self.para4 <= 0) {
        self.para4 = ctx.DrawInt(C::MinDelaySpawnNaOH, C::MaxDelaySpawnNaOH);
        ctx.StoreVisited();
        const int32_t down = ctx.Neighbour(GD::Down);
        // The reaction also leaves a product below: acid becomes NaCl and water becomes NaOH. With
        // anything else there, the attempt is spent and the new delay runs.
        if (IsKind(ctx, down, ET::acid)) {
            ctx.RetypeNeighbour(down, ET::NaCl, palettes.Color32NaCl);
        } else if (IsKind(ctx, down, ET::water)) {
            RetypeNeighbourFixed(ctx, down, ET::NaOH, palettes.Color32NaOH, 0);
        }
    }
    // Floating is a swap with a wet cell above, so the sodium climbs through the liquid to its
    // surface.
    if (MoveWhenDue(ctx, self.para8, C::MinDelayFloating, C::MaxDelayFloating, GD::Up,
            [&](int32_t n) { return WetsSodium(ctx, n); })) {
        return;
    }
    const int32_t down = ctx.Neighbour(GD::Down);
    // Dropping through gas has no timer, so sodium that drifted over an edge falls one cell per
    // visit until it meets something other than gas.
    if (IsState(ctx, down, SS::Gas)) {
        ctx.SwapWithNeighbour(down);
        return;
    }
    if (self.para7 > 0) {
        return;
    }
    self.para7 = ctx.DrawInt(C::MinDelayMoveInSurface, C::MaxDelayMoveInSurface);
    ctx.StoreVisited();
    // On the surface the sodium skates sideways, left for 1 and right otherwise. When gas is not
    // beside it, it turns round and tries the other way after the next delay.
    const int32_t side = ctx.Neighbour(self.para6 == 1 ? GD::Left : GD::Right);
    if (IsState(ctx, side, SS::Gas)) {
        ctx.SwapWithNeighbour(side);
    } else {
        FlipDirection(self.para6);
        ctx.StoreVisited();
    }
}

// --- Pumps ---------------------------------------------------------------------------------

enum class Fills { Gas, LiquidOrGas, AirOnly };
// First takes palette entry 0 and LavaPair draws between entries 0 and 1.
enum class Shade { Drawn, First, LavaPair };

// para0 counts down; a pump whose count has not run out stores and ends its visit, one whose
// count has run out re-arms it (stored with the spawn's end) and spawns.
template <class Config>
bool SpawnDue(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    self.para0 -= 1;
    // Example: a stored count of 2 goes to 1 and waits, and the next visit brings it to 0 and
    // spawns.
    if (self.para0 > 0) {
        ctx.StoreVisited();
        return false;
    }
    self.para0 = ctx.DrawInt(Config::MinDelaySpawn, Config::MaxDelaySpawn);
    return true;
}

// One rule for nearly all pumps: the template arguments fix what is made, its palette, which cells
// may be filled and how the colour is picked. A due pump fills all matching cells of its ring at
// once.
template <class Config, ET Product, PaletteView JobPalettes::*Palette, Fills kFills, Shade kShade>
void Pump(VisitContext& ctx)
{
    if (!SpawnDue<Config>(ctx)) {
        return;
    }
    const PaletteView& palette = ctx.Job().*Palette;
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t n = ctx.RingNeighbour(k);
        if (n < 0) {
            continue;
        }
        const SS state = ctx.Cell(n).substanceState;
        // Gas and LiquidOrGas go by state, so a pump can overwrite other gases or liquids. AirOnly
        // goes by kind and leaves cells holding another gas alone.
        const bool fills = kFills == Fills::Gas ? state == SS::Gas
            : kFills == Fills::LiquidOrGas      ? state == SS::Gas || state == SS::Liquid
                                                : ctx.Cell(n).elementType == ET::air;
        if (!fills) {
            continue;
        }
        BaseElement& product = ctx.ReadNeighbour(n);
        product.rdSeed = ctx.Job().rdNumber;
        const Color32 colour = kShade == Shade::Drawn ? ctx.DrawColour(palette)
            : kShade == Shade::LavaPair              ? palette[ctx.DrawInt(0, 2)]
                                                     : palette[0];
        product.SetBaseInfo(Product, colour);
        ctx.StoreNeighbour();
    }
    // Saves the count that SpawnDue re-armed without storing. A return before this line would
    // leave the old count on the board.
    ctx.StoreVisited();
}

void PumpThunder(VisitContext& ctx)
{
    if (!SpawnDue<PumpThunderConfig>(ctx)) {
        return;
    }
    for (int32_t k = 0; k < 8; ++k) {
        // Drawn for all eight positions before the cell is looked at, so a due pump uses eight
        // numbers whatever surrounds it. The numbers 0, 1 and 2 pass, a chance of 3 in 100 per
        // cell.
        const int32_t p = ctx.DrawPercent();
        const int32_t n = ctx.RingNeighbour(k);
        if (p <= 2 && IsState(ctx, n, SS::Gas)) {
            BaseElement& seed = ctx.ReadNeighbour(n);
            seed.rdSeed = ctx.Job().rdNumber;
            seed.SetBaseInfo(ET::thunderPoint, ctx.Job().Color32Air[0]);
            ctx.StoreNeighbour();
        }
    }
    ctx.StoreVisited();
}

// --- Flames and burnables -----------------------------------------------------------------

template <class Config>
void Flame(VisitContext& ctx)
{
    // para0 is the life of the flame and para1 the wait between steps. The life is tested first,
    // so a flame that is used up does not move again.
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    self.para0 -= 1;
    self.para1 -= 1;
    ctx.StoreVisited();
    if (self.para0 <= 0) {
        ctx.Retype(ET::air, palettes.Color32Air);
        return;
    }
    if (self.para1 > 0) {
        return;
    }
    self.para1 = ctx.DrawInt(Config::MinDelayFlyUp, Config::MaxDelayFlyUp);
    ctx.StoreVisited();
    const int32_t p = ctx.DrawPercent();
    // 80 in 100 go straight up, and the diagonals get 10 each. Only the drawn direction is tried.
    const int32_t target = ctx.Neighbour(p < 80 ? GD::Up : p < 90 ? GD::UpLeft : GD::UpRight);
    // A flame that would leave the board goes out, so fire does not pile up along the edge.
    if (target < 0) {
        ctx.Retype(ET::air, palettes.Color32Air);
        return;
    }
    if (IsKind(ctx, target, ET::air)) {
        ctx.SwapWithNeighbour(target);
    }
}

// para2 becomes 1 once the material burns. It gets there through stored heat or by being lit from
// a burning neighbour. Then para0 is the burning time and para1 the wait before it begins to light
// others.
template <class Config>
void Burnable(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    const ET kind = self.elementType;
    if (self.para2 != 1) {
        for (int32_t k = 0; k < 8; ++k) {
            const int32_t n = ctx.RingNeighbour(k);
            if (n >= 0 && ctx.Cell(n).isFire) {
                // Heat adds up from visit to visit, by the first burning neighbour in the ring
                // only. Beside a fire at 30, three visits add 90, so the starting temperature
                // decides how long ignition takes.
                self.temperature += ctx.Cell(n).temperature;
                if (self.temperature >= Config::TemperatureStartFire) {
                    self.para2 = 1;
                }
                ctx.StoreVisited();
                break;
            }
        }
    }
    if (self.para2 < 1) {
        return;
    }
    self.para0 -= 1;
    self.para1 -= 1;
    ctx.StoreVisited();
    // para1 is not drawn again here, so once it has run out the cell tries to light its neighbours
    // on each further visit.
    if (self.para1 <= 0) {
        for (int32_t k = 0; k < 8; ++k) {
            const int32_t n = ctx.RingNeighbour(k);
            if (n < 0) {
                continue;
            }
            const ET other = ctx.Cell(n).elementType;
            // Which kinds catch directly depends on the burner: coal lights coal and wood,
            // candleWick lights wood, treeWood and other wick, and the rest light wood and
            // treeWood.
            const bool alight = kind == ET::coal ? (other == ET::coal || other == ET::wood)
                : kind == ET::candleWick ? (other == ET::wood || other == ET::treeWood || other == ET::candleWick)
                                         : (other == ET::wood || other == ET::treeWood);
            if (alight && ctx.DrawPercent() < 80) {
                BaseElement& lit = ctx.ReadNeighbour(n);
                lit.para2 = 1;
                if (kind == ET::coal) {
                    lit.color = palettes.Color32Lava[1];
                }
                ctx.StoreNeighbour();
            }
        }
    }
    if (self.para0 <= 0) {
        const int32_t down = ctx.Neighbour(GD::Down);
        // Ash is left only by burnt material with gas below it, and then in 15 of 100 cases. A
        // wick leaves air.
        if (kind != ET::candleWick && IsState(ctx, down, SS::Gas)) {
            if (ctx.DrawPercent() < 15) {
                ctx.Retype(ET::ash, palettes.Color32Ash);
            } else {
                ctx.Retype(ET::air, palettes.Color32Air);
            }
        } else {
            ctx.Retype(ET::air, palettes.Color32Air);
        }
    }
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t n = ctx.RingNeighbour(k);
        // Runs on every burning visit, including the one on which the cell burnt out, so a last
        // round of fire may follow.
        if (IsKind(ctx, n, ET::air) && ctx.DrawPercent() < 70) {
            ctx.RetypeNeighbour(n, ET::fire, palettes.Color32Fire);
            // The new fire is read back and set to 30, which is the amount it then adds per visit
            // to a burnable cell that it heats.
            ctx.ReadNeighbour(n).temperature = 30;
            ctx.StoreNeighbour();
        }
    }
}

// --- The table -----------------------------------------------------------------------------

using P = JobPalettes;
using LS = LiteralSet;

// One row of the table. The set defaults to Chemistry, so rows that name only a kind and a rule
// belong there.
struct Entry {
    ET kind;
    RuleFn rule;
    LiteralSet set = LS::Chemistry;
};

const std::vector<Entry>& Entries()
{
    // Built on the first call and shared afterwards. The small lambdas capture nothing and so
    // convert to a plain RuleFn; they supply the extra arguments that some rules take.
    static const std::vector<Entry> entries = {
        {ET::water, Water, LS::Liquids},
        {ET::lava, Lava, LS::Liquids},
        {ET::liquidNitrogen, LiquidNitrogen, LS::Liquids},
        {ET::methane, Methane, LS::Liquids},
        {ET::carbonDioxide, CarbonDioxide, LS::Liquids},
        {ET::fire, Flame<FireConfig>, LS::Fire},
        {ET::flame, Flame<FlameConfig>, LS::Fire},
        {ET::wood, Burnable<WoodConfig>, LS::Fire},
        {ET::treeWood, Burnable<TreeWoodConfig>, LS::Fire},
        {ET::coal, Burnable<CoalConfig>, LS::Fire},
        {ET::candleWick, Burnable<CandleWickConfig>, LS::Fire},
        {ET::dryIce, SharedPowder},
        {ET::phosphorus, SharedPowder},
        {ET::quicklime, SharedPowder},
        {ET::ironFilings, SharedPowder},
        {ET::mushroomSeed, SharedPowder},
        {ET::magnesium, SharedPowder},
        {ET::NaCl, NaCl},
        {ET::soil, Soil},
        {ET::gunpowder, ExplosivePowder<GunpowderConfig, ET::spark>},
        {ET::fireworkPowder, ExplosivePowder<FireworkPowderConfig, ET::fireWork>},
        {ET::ash, Ash},
        {ET::acid, Acid},
        {ET::petrol, Petrol},
        {ET::NaOH, NaOH},
        {ET::vapor, [](VisitContext& ctx) { CondensingGas<VaporConfig>(ctx, true); }},
        {ET::acidGas, [](VisitContext& ctx) { CondensingGas<AcidgasConfig>(ctx, false); }},
        {ET::neon, [](VisitContext& ctx) { GlowingGas<NeonConfig>(ctx, ctx.Job().Color32Neon); }},
        {ET::Nitrogen, [](VisitContext& ctx) { GlowingGas<NitrogenConfig>(ctx, ctx.Job().Color32Nitrogen); }},
        {ET::mercuryVapor, MercuryVapor},
        {ET::freezeSolid, FreezeSolid},
        {ET::meltingGlass, MeltingGlass},
        {ET::mercury, Mercury},
        {ET::Sodium, Sodium},
        {ET::pumpWater, Pump<PumpWaterConfig, ET::water, &P::Color32Water, Fills::Gas, Shade::Drawn>},
        {ET::pumpFire, Pump<PumpFireConfig, ET::fire, &P::Color32Fire, Fills::Gas, Shade::Drawn>},
        {ET::pumpAcid, Pump<PumpAcidConfig, ET::acid, &P::Color32Acid, Fills::Gas, Shade::First>},
        {ET::pumpSand, Pump<PumpSandConfig, ET::sand, &P::Color32Sand, Fills::LiquidOrGas, Shade::Drawn>},
        {ET::pumpSnow, Pump<PumpSnowConfig, ET::snow, &P::Color32Snow, Fills::Gas, Shade::Drawn>},
        {ET::pumpGunpowder,
            Pump<PumpGunpowderConfig, ET::gunpowder, &P::Color32Gunpowder, Fills::LiquidOrGas, Shade::Drawn>},
        {ET::pumpPetrol, Pump<PumpPetrolConfig, ET::petrol, &P::Color32Petrol, Fills::Gas, Shade::First>},
        {ET::pumpMethane, Pump<PumpMethaneConfig, ET::methane, &P::Color32Methane, Fills::Gas, Shade::First>},
        {ET::pumpSoil, Pump<PumpSoilConfig, ET::soil, &P::Color32Soil, Fills::LiquidOrGas, Shade::First>},
        {ET::pumpLava, Pump<PumpLavaConfig, ET::lava, &P::Color32Lava, Fills::LiquidOrGas, Shade::LavaPair>},
        {ET::pumpFireworkPowder, Pump<PumpFireworkPowderConfig, ET::fireworkPowder, &P::Color32FireworkPowder,
                                     Fills::LiquidOrGas, Shade::Drawn>},
        {ET::pumpNeon, Pump<PumpNeonConfig, ET::neon, &P::Color32Neon, Fills::AirOnly, Shade::First>},
        {ET::pumpFlame, Pump<PumpFlameConfig, ET::flame, &P::Color32Flame, Fills::Gas, Shade::Drawn>},
        {ET::pumpThunder, PumpThunder},
    };
    return entries;
}

} // namespace

// Returns the kinds of one set in table order. The lists are static, so the reference stays valid
// after the call.
const std::vector<ElementType>& LiteralRuleKinds(LiteralSet set)
{
    static const auto kindsOf = [](LiteralSet wanted) {
        std::vector<ElementType> out;
        for (const Entry& e : Entries()) {
            if (e.set == wanted) {
                out.push_back(e.kind);
            }
        }
        return out;
    };
    // The position in this array has to equal the numeric value of the LiteralSet, because the
    // return line uses that value as the index. A new set needs its list added at the matching
    // place.
    static const std::vector<ElementType> kinds[] = {
        kindsOf(LS::Chemistry), kindsOf(LS::Liquids), kindsOf(LS::Fire)};
    return kinds[static_cast<int32_t>(set)];
}

// Replaces the rule of a single kind and leaves the rest of the table as it was. A kind without a
// row in Entries() changes nothing and gives no sign of it.
void UseLiteralRule(RuleTable& table, ElementType kind)
{
    for (const Entry& e : Entries()) {
        if (e.kind == kind) {
            table.Set(kind, e.rule);
        }
    }
}

RuleTable LiteralRuleTable(LiteralSet set)
{
    // Starting from the default table means that kinds outside the chosen set keep their default
    // rules, so one set can be run at a time.
    RuleTable table = RuleTable::Default();
    for (const Entry& e : Entries()) {
        if (e.set == set) {
            table.Set(e.kind, e.rule);
        }
    }
    return table;
}
