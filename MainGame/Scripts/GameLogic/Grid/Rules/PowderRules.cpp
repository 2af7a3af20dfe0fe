/*
 * Gives reactive powders their turn: a visited cell first ages, burns or reacts with its
 * neighbours, and if it is still free to move, the visit passes on to falling and sliding. Rules
 * work on ctx.visited and keep their progress in its para fields, whose meaning differs from kind
 * to kind. Changes go back to the board through the StoreVisited calls, or StoreNeighbour and
 * RetypeNeighbour for other cells. SharedPowderRule picks the part that fits the cell's kind. Salt
 * tries to dissolve before joining that rule, while soil runs its own sequence of soaking,
 * falling, sliding and seeping.
 */
#include <cstdint>

#include <algorithm>

#include "MainGame/Scripts/ElementConfig/DryIceConfig.h"
#include "MainGame/Scripts/ElementConfig/MagnesiumConfig.h"
#include "MainGame/Scripts/ElementConfig/MetalConfig.h"
#include "MainGame/Scripts/ElementConfig/NaClConfig.h"
#include "MainGame/Scripts/ElementConfig/PhosphorusConfig.h"
#include "MainGame/Scripts/ElementConfig/QuicklimeConfig.h"
#include "MainGame/Scripts/ElementConfig/SoilConfig.h"
#include "MainGame/Scripts/GameLogic/Grid/PowderMovement.h"
#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/FamilyRules.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

namespace {

using ET = ElementType;
using GD = GravityDirection;

constexpr int32_t kWarmFrom = 101;          // a neighbour this warm speeds dry ice's sublimation
constexpr int32_t kRestTemperature = 10;    // quenched phosphorus, idle quicklime cool to this
constexpr int32_t kQuicklimeCoolingStep = 5;
constexpr Color32 kBurningPhosphorus{255, 246, 196, 255};

// The kind of cell n read from the board's cell summaries (in step with the records), which
// stay in cache where the records around a cell often do not.
ET KindOf(const VisitContext& ctx, int32_t n)
{
    // The index is used unchecked, so n must be a real board cell and never kOffBoard.
    return static_cast<ET>(ctx.Job().cellSummaries[n].kind);
}

// Each part of the shared powder rule returns true when it ended the visit.

bool DryIcePart(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    // With nothing relevant around, the dry ice still loses one unit per visit. The scan goes
    // through the whole ring because water cells react one by one on the way.
    int32_t rate = 1;
    ctx.ScanRing([&](int32_t n, int32_t) {
        const BaseElement& other = ctx.Cell(n);
        if (other.isFire || other.temperature >= kWarmFrom) {
            // Heat sets the rate outright, while water only raises a lower one, so a warm
            // neighbour met after water replaces the water rate.
            rate = DryIceConfig::SublimateWarm;
        } else if (other.elementType == ET::water) {
            if (rate < DryIceConfig::SublimateWater) {
                rate = DryIceConfig::SublimateWater;
            }
            // One draw decides both outcomes for this water cell. The fog limit is cumulative:
            // with limits of 10 and 30, draws 0 to 9 would freeze the water and 10 to 29 would
            // make fog.
            const int32_t p = ctx.DrawPercent();
            if (p < DryIceConfig::PercentFreezeWater) {
                ctx.RetypeNeighbour(n, ET::ice, palettes.Color32Ice);
            } else if (p < DryIceConfig::PercentFogWater) {
                // Fog appears above the dry ice itself, not above the water cell that caused it,
                // and only where there is air.
                const int32_t up = ctx.Neighbour(GD::Up);
                if (up != VisitContext::kOffBoard && ctx.KindAt(up) == ET::air) {
                    ctx.RetypeNeighbour(up, ET::vapor, palettes.Color32Vapor);
                }
            }
        }
        return false;
    });
    // With para2 at 3 and a rate of 1, the visits leave 2, 1 and 0, and the third one turns the
    // cell into carbon dioxide.
    self.para2 -= rate;
    ctx.StoreVisited();
    if (self.para2 < 1) {
        ctx.Retype(ET::carbonDioxide, palettes.Color32CarbonDioxide);
        return true;
    }
    return false;
}

// Coldness goes by kind alone; a neighbour's temperature plays no part.
bool IsCold(ET kind)
{
    switch (kind) {
    case ET::liquidNitrogen:
    case ET::Nitrogen:
    case ET::freezeSolid:
    case ET::dryIce:
    case ET::carbonDioxide:
    case ET::ice:
    case ET::snow:
        return true;
    default:
        return false;
    }
}

// para2 ignition timer, para3 burn time left, para4 flame timer.
bool PhosphorusPart(VisitContext& ctx)
{
    using C = PhosphorusConfig;
    // para3 tells the two states apart: below 1 the piece is unlit and para2 runs towards
    // ignition, from 1 up it is burning. The scan below collects the surroundings for both.
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    bool wet = false;
    bool cold = false;
    ctx.ScanRing([&](int32_t n, int32_t) {
        const BaseElement& other = ctx.Cell(n);
        if (other.elementType == ET::water) {
            wet = true;
        } else if (IsCold(other.elementType)) {
            cold = true;
        } else if (other.isFire && self.para3 <= 0) {
            // Fire uses up the whole ignition timer at once. Water found in the same ring still
            // wins, because the wet branch below draws a new timer before ignition is tested.
            self.para2 = 0;
        }
        return false;
    });

    if (self.para3 < 1) {
        if (wet) {
            ctx.ReArm(self.para2, C::MinDelayIgnite, C::MaxDelayIgnite);
            ctx.StoreVisited();
            return false;
        }
        // Cold slows the ignition timer to the visits whose draw passes.
        const bool slowed = cold && ctx.DrawPercent() >= C::PercentIgniteCold;
        // Cold holds back only this decrement. The test for ignition stands outside it, so a timer
        // already zeroed by a burning neighbour lights the piece even on a slowed visit.
        if (!slowed) {
            self.para2 -= 1;
        }
        ctx.StoreVisited();
        if (self.para2 <= 0) {
            self.isFire = true;
            // A zero flame timer makes the next burning visit throw flames at once, as it counts
            // to -1 there and passes the <= 0 test.
            self.para4 = 0;
            self.temperature = C::TemperatureBurn;
            self.para3 = ctx.DrawInt(C::MinLifeTimeBurn, C::MaxLifeTimeBurn);
            self.color = kBurningPhosphorus;
            ctx.StoreVisited();
        }
        return false;
    }

    // Water puts the fire out before any burn time is counted. Clearing para3 returns the piece to
    // the unlit state, and the new para2 lets it ignite again later.
    if (wet) {
        self.isFire = false;
        self.para3 = 0;
        self.temperature = kRestTemperature;
        ctx.ReArm(self.para2, C::MinDelayIgnite, C::MaxDelayIgnite);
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
        // A burnt-out piece ends as ash or vanishes into air. Both results end the visit, so
        // neither goes on to move as a powder.
        if (ctx.DrawPercent() < C::PercentLeaveAsh) {
            ctx.Retype(ET::ash, palettes.Color32Ash);
        } else {
            self.SetBaseInfo(ET::air, palettes.Color32Air[0]);
            ctx.StoreVisited();
        }
        return true;
    }
    if (self.para4 <= 0) {
        ctx.ReArm(self.para4, C::MinDelayFlame, C::MaxDelayFlame);
        ctx.StoreVisited();
        ctx.ScanRing([&](int32_t n, int32_t) {
            const BaseElement& other = ctx.Cell(n);
            // The fire spreads by zeroing the timer of unlit phosphorus, which then lights on its
            // own visit unless water touches it. Burning pieces are left out because para3 is
            // already running there.
            if (other.elementType == ET::phosphorus && other.para3 <= 0) {
                ctx.ReadNeighbour(n).para2 = 0;
                ctx.StoreNeighbour();
            } else if (other.elementType == ET::air) {
                const int32_t p = ctx.DrawPercent();
                // Here the two chances are added up, unlike the cumulative limit in DryIcePart:
                // fire takes the first PercentSpawnFire draws and vapor the next
                // PercentSpawnSmoke.
                if (p < C::PercentSpawnFire) {
                    ctx.RetypeNeighbour(n, ET::fire, palettes.Color32Fire);
                } else if (p < C::PercentSpawnFire + C::PercentSpawnSmoke) {
                    ctx.RetypeNeighbour(n, ET::vapor, palettes.Color32Vapor);
                }
            }
            return false;
        });
    }
    return false;
}

// para2 reaction left.
bool QuicklimePart(VisitContext& ctx)
{
    using C = QuicklimeConfig;
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    // The number of water cells picks the branch: none is idle, fewer than WaterCountFlood reacts
    // hot, and more is flooded. lastWater is a valid index whenever the count is above zero.
    int32_t waters = 0;
    int32_t lastWater = VisitContext::kOffBoard;
    ctx.ScanRing([&](int32_t n, int32_t) {
        if (ctx.KindAt(n) == ET::water) {
            ++waters;
            lastWater = n;
        }
        return false;
    });
    if (waters == 0) {
        self.isFire = false;
        // Cooling goes in whole steps and stops at the first value not above the rest temperature,
        // so 22 passes through 17 and 12 and stays at 7. para2 is untouched, so an interrupted
        // reaction resumes where it stopped.
        if (self.temperature > kRestTemperature) {
            self.temperature -= kQuicklimeCoolingStep;
        }
        ctx.StoreVisited();
        return false;
    }
    if (waters < C::WaterCountFlood) {
        self.temperature = C::TemperatureReact;
        self.isFire = true;
        self.para2 -= 1;
        ctx.StoreVisited();
        // At most one water cell boils per visit, the last one in ring order. Boiling can lower
        // the count that the next visit sees.
        if (ctx.DrawPercent() < C::PercentBoilWater) {
            ctx.RetypeNeighbour(lastWater, ET::vapor, palettes.Color32Vapor);
        }
        ctx.ScanRing([&](int32_t n, int32_t) {
            const ET kind = ctx.KindAt(n);
            if ((kind == ET::petrol || kind == ET::methane) && ctx.DrawPercent() < C::PercentIgnite) {
                ctx.RetypeNeighbour(n, ET::fire, palettes.Color32Fire);
            }
            return false;
        });
    } else {
        // Flooded: the water carries the heat away.
        self.temperature = C::TemperatureFlood;
        self.isFire = false;
        // A flooded piece is used up at the same pace as a hot one, but without fire, vapor or
        // ignition of its surroundings.
        self.para2 -= 1;
        ctx.StoreVisited();
    }
    if (self.para2 <= 0) {
        ctx.Retype(ET::slakedLime, palettes.Color32SlakedLime);
        return true;
    }
    return false;
}

// para2 hold timer (a magnet's), para3 rust timer.
bool IronFilingsPart(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    bool rusted = false;
    // The scan stops at the first salt cell, so the rust timer loses one per visit however many
    // salt cells touch the filings.
    ctx.ScanRing([&](int32_t n, int32_t) {
        if (ctx.KindAt(n) != ET::NaCl) {
            return false;
        }
        self.para3 -= 1;
        ctx.StoreVisited();
        if (self.para3 <= 0) {
            ctx.Retype(ET::rust, ctx.Job().Color32Rust);
            rusted = true;
        }
        return true;
    });
    if (rusted) {
        return true;
    }
    // Returning true here keeps the filings in place, since SharedPowderRule then skips the
    // movement. Rusting comes first, so held filings go on rusting. A hold of 2 blocks two visits
    // and the third may move.
    if (self.para2 > 0) {
        self.para2 -= 1;
        ctx.StoreVisited();
        return true;
    }
    return false;
}

// para2 sprout timer.
bool MushroomSeedPart(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    bool burnt = false;
    bool ground = false;
    // Fire ends the scan at once, but ground does not, because a later neighbour may still be
    // burning and fire takes precedence.
    ctx.ScanRing([&](int32_t n, int32_t) {
        const BaseElement& other = ctx.Cell(n);
        if (other.isFire) {
            burnt = true;
            return true;
        }
        if (other.elementType == ET::rot || other.elementType == ET::soil) {
            ground = true;
        }
        return false;
    });
    if (burnt) {
        ctx.Retype(ET::ash, ctx.Job().Color32Ash);
        return true;
    }
    if (!ground) {
        return false;
    }
    // The timer runs only on visits with rot or soil in the ring; elsewhere it keeps its value and
    // the seed moves on as a powder.
    self.para2 -= 1;
    ctx.StoreVisited();
    if (self.para2 < 1) {
        self.SetBaseInfo(ET::sproutMushroom, ctx.Job().Color32Mushroom[0]);
        ctx.StoreVisited();
        return true;
    }
    return false;
}

// para2 ignition timer, para3 burning flag, para4 burn time left, para5 shine timer.
bool MagnesiumPart(VisitContext& ctx)
{
    using C = MagnesiumConfig;
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    // The upper bound of DrawInt is exclusive, so this picks palette entry 2 or 3.
    const auto flicker = [&] { return palettes.Color32Magnesium[2 + ctx.DrawInt(0, 2)]; };

    if (self.para3 == 0) {
        bool heated = false;
        ctx.ScanRing([&](int32_t n, int32_t) {
            // heated keeps the result of the last cell tested. Stopping at the first hot cell is
            // what preserves a true result; going on would overwrite it.
            heated = ctx.Cell(n).temperature > C::TemperatureIgnite;
            return heated;
        });
        if (heated) {
            self.para2 -= 1;
            ctx.StoreVisited();
            if (self.para2 <= 0) {
                self.para3 = 1;
                self.isFire = true;
                self.para5 = 0;
                self.temperature = C::TemperatureBurn;
                self.para4 = ctx.DrawInt(C::MinLifeBurn, C::MaxLifeBurn);
                self.color = flicker();
                ctx.StoreVisited();
            }
        } else if (self.para2 < C::MinTimeIgnite) {
            // A piece that had heated and cooled down starts a new timer.
            ctx.ReArm(self.para2, C::MinTimeIgnite, C::MaxTimeIgnite);
            // The new timer is no lower than MinTimeIgnite, so the check above does not draw again
            // on each cool visit.
            ctx.StoreVisited();
        }
        return false;
    }

    self.para4 -= 1;
    // Burn time is tested only here. Time that water takes away during the scan below therefore
    // ends the burning on the following visit at the earliest.
    if (self.para4 <= 0) {
        // White ash.
        self.SetBaseInfo(ET::ash, ctx.DrawColour(palettes.Color32SlakedLime));
        ctx.StoreVisited();
        return true;
    }
    self.color = flicker();
    self.para5 -= 1;
    ctx.ScanRing([&](int32_t n, int32_t) {
        const BaseElement& other = ctx.Cell(n);
        switch (other.elementType) {
        case ET::water:
            self.para4 -= C::SpeedUpWater;
            ctx.RetypeNeighbour(n, ET::vapor, palettes.Color32Vapor);
            break;
        case ET::dryIce:
        case ET::carbonDioxide:
            ctx.RetypeNeighbour(n, ET::coal, palettes.Color32Coal);
            break;
        case ET::magnesium:
            if (other.para3 == 0) {
                // This can push the neighbour's timer below zero, but it does not light it:
                // ignition happens on the neighbour's own visit, and only if that visit finds
                // heat. Without heat, a timer below MinTimeIgnite is drawn anew.
                ctx.ReadNeighbour(n).para2 -= C::SpeedUpChain;
                ctx.StoreNeighbour();
            }
            break;
        case ET::air:
            if (ctx.DrawPercent() < C::PercentSpawnFlame) {
                ctx.RetypeNeighbour(n, ET::flame, palettes.Color32Flame);
            }
            break;
        default:
            break;
        }
        return false;
    });
    if (self.para5 <= 0) {
        ctx.ReArm(self.para5, C::MinDelayShine, C::MaxDelayShine);
        ctx.ScanDisc(C::RadiusShine, [&](int32_t n, int32_t, int32_t) {
            const BaseElement& other = ctx.Cell(n);
            // The charge is only ever raised to ChargeFluorite, so fluorite that already holds
            // more keeps it.
            if (other.elementType == ET::fluorite && other.para1 < C::ChargeFluorite) {
                ctx.ReadNeighbour(n).para1 = C::ChargeFluorite;
                ctx.StoreNeighbour();
            }
            return false;
        });
    }
    // This one store saves the burn time, the flicker colour and the shine timer together. An
    // early return added above would have to store them itself.
    ctx.StoreVisited();
    return false;
}

// Sand and the reactive powders: each part runs only while the cell is still of its kind, and
// whatever visit is still running ends in the powder movement.
void SharedPowderRule(VisitContext& ctx)
{
    // A part returns true when the cell has changed kind or must stay put, and the movement is
    // then skipped. A kind that matches no part, such as salt coming from NaClRule, goes straight
    // to the movement.
    const int32_t self = ctx.Index();
    if (ctx.KindAt(self) == ET::dryIce && DryIcePart(ctx)) {
        return ctx.EndVisit();
    }
    if (ctx.KindAt(self) == ET::phosphorus && PhosphorusPart(ctx)) {
        return ctx.EndVisit();
    }
    if (ctx.KindAt(self) == ET::quicklime && QuicklimePart(ctx)) {
        return ctx.EndVisit();
    }
    if (ctx.KindAt(self) == ET::ironFilings && IronFilingsPart(ctx)) {
        return ctx.EndVisit();
    }
    if (ctx.KindAt(self) == ET::mushroomSeed && MushroomSeedPart(ctx)) {
        return ctx.EndVisit();
    }
    if (ctx.KindAt(self) == ET::magnesium && MagnesiumPart(ctx)) {
        return ctx.EndVisit();
    }
    PowderMovement(ctx);
}

// para2 dissolution left. Dissolved salt takes the liquid's kind and exact colour.
void NaClRule(VisitContext& ctx)
{
    BaseElement& self = ctx.visited;
    bool dissolved = false;
    ctx.ScanRing([&](int32_t n, int32_t) {
        // The summary is enough to reject most kinds; the full record is read only once a
        // dissolving liquid is found. That first liquid ends the scan, so several of them do not
        // speed up the loss.
        const ET kind = KindOf(ctx, n);
        if (kind != ET::water && kind != ET::acid && kind != ET::NaOH) {
            return false;
        }
        const BaseElement& other = ctx.Cell(n);
        self.para2 -= 1;
        ctx.StoreVisited();
        if (self.para2 <= 0) {
            self.SetBaseInfo(other.elementType, other.color);
            ctx.StoreVisited();
            dissolved = true;
        }
        return true;
    });
    if (dissolved) {
        return ctx.EndVisit();
    }
    SharedPowderRule(ctx);
}

// One seep walk along the row below: true when the soil found a lighter cell and moved there.
// `last` is the last cell the walk passed (left as it was when it passed none).
bool SeepWalk(VisitContext& ctx, int32_t startX, int32_t row, int32_t step, int32_t& last)
{
    const BaseElement& self = ctx.visited;
    // The loop has no limit of its own; it ends at the board edge, at a blocking cell or with a
    // swap. It begins one step beside startX, so the cell at startX is not tested.
    for (int32_t px = startX + step;; px += step) {
        const int32_t n = ctx.IndexAt(px, row);
        if (n == VisitContext::kOffBoard) {
            return false;
        }
        const BaseElement& other = ctx.Cell(n);
        // Dry soil blocks the walk even at equal density, while wet soil of the same density can
        // be passed.
        if (other.substanceState == SubstanceState::Solid || other.density > self.density ||
            (other.elementType == ET::soil && other.para3 == 0)) {
            return false;
        }
        if (other.density < self.density) {
            ctx.SwapWithNeighbour(n);
            return true;
        }
        // What gets here has exactly the soil's density, so the walk looks past it for something
        // lighter.
        last = px;
    }
}

// para0 fall timer, para1 slide timer, para2 absorb timer, para3 wetness 0 … 2, para4 seep timer.
void SoilRule(VisitContext& ctx)
{
    using C = SoilConfig;
    BaseElement& self = ctx.visited;
    const JobPalettes& palettes = ctx.Job();
    VisitContext::CountDown(self.para0);
    VisitContext::CountDown(self.para1);
    VisitContext::CountDown(self.para2);
    // StoreVisited: only the timers changed.
    ctx.StoreVisitedPara(&BaseElement::para0);
    ctx.StoreVisitedPara(&BaseElement::para1);
    ctx.StoreVisitedPara(&BaseElement::para2);

    // The wetness limit is 2 (the record's MaxInfilt is not read).
    if (self.para2 <= 0 && self.para3 <= 1) {
        // The timer restarts before the search, so a visit that finds no water also waits the full
        // delay before trying again.
        self.para2 = C::DelayInfilt;
        ctx.StoreVisitedPara(&BaseElement::para2); // StoreVisited
        ctx.ScanRing([&](int32_t n, int32_t) {
            if (KindOf(ctx, n) != ET::water) {
                return false;
            }
            ctx.ReadNeighbour(n).SetBaseInfo(ET::air, palettes.Color32Air[0]);
            ctx.StoreNeighbour();
            // The check above admits at most 1, so this yields at most 2 and the palette index
            // stays within 0 to 2. One water cell is taken per attempt, and its place becomes air.
            self.para3 += 1;
            // A loaded save may hold any wetness; a negative one shows as dry soil.
            self.color = palettes.Color32Soil[std::max(self.para3, 0)];
            ctx.StoreVisited();
            return true;
        });
    }

    // Falling comes before sliding, and either one ends the visit when it succeeds, so the seep
    // timer counts only on visits where the soil did neither.
    if (ctx.FallStep(&BaseElement::para0, C::MinDelayFall, C::MaxDelayFall)) {
        return ctx.EndVisit();
    }
    if (ctx.SlideStep(&BaseElement::para1, C::DelayMoveDiagonal)) {
        return ctx.EndVisit();
    }

    // Seeping through the row below, wet soil only.
    if (self.para3 < 1) {
        return ctx.EndVisit();
    }
    self.para4 -= 1;
    ctx.StoreVisitedPara(&BaseElement::para4); // StoreVisited
    if (self.para4 > 0) {
        return ctx.EndVisit();
    }
    self.para4 = C::DelayMoveCross;
    ctx.StoreVisitedPara(&BaseElement::para4); // StoreVisited
    // The first direction is an even draw, which keeps seeping from favouring one side.
    const int32_t step = ctx.DrawPercent() < 50 ? -1 : 1;
    const int32_t row = ctx.Y() - 1;
    int32_t last = ctx.X();
    if (SeepWalk(ctx, ctx.X(), row, step, last)) {
        return ctx.EndVisit();
    }
    // The second walk turns back from the last cell passed. From x = 10 going right past 11 and
    // 12, it tests 11, 10, 9 and onward; if nothing was passed, it starts at 9. Its own last cell
    // is not needed.
    int32_t unused = last;
    SeepWalk(ctx, last, row, -step, unused);
    ctx.EndVisit();
}

} // namespace

// A kind registered with SharedPowderRule also needs its own check there; without one it simply
// moves as a plain powder.
void RegisterPowderRules(RuleTable& table)
{
    // Sand has no part of its own: the core's plain movement stays its rule.
    table.Set(ET::dryIce, SharedPowderRule);
    table.Set(ET::phosphorus, SharedPowderRule);
    table.Set(ET::quicklime, SharedPowderRule);
    table.Set(ET::ironFilings, SharedPowderRule);
    table.Set(ET::mushroomSeed, SharedPowderRule);
    table.Set(ET::magnesium, SharedPowderRule);
    table.Set(ET::NaCl, NaClRule);
    table.Set(ET::soil, SoilRule);
}
