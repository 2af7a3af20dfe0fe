/*
 * Turns a grid cell into an element of a given kind by loading the kind's physical properties from
 * a table and refilling its general-purpose para fields. SetBaseInfo stores the kind and colour,
 * then runs SetBasePara for the table values and ResetPara for the timers and counters. ResetPara
 * seeds a local generator from the cell's position and rdSeed, and the templates above it serve
 * kinds that share a field layout. What a para field means depends on the kind, so its slot, and
 * the order of the draws, must stay in step with the code that reads it.
 */
#include "MainGame/Scripts/GameLogic/Grid/BaseElement.h"

#include <cstdlib>

#include "MainGame/Scripts/ElementConfig/ElementConfigs.h"
#include "MainGame/Scripts/GameLogic/Grid/ElementBaseTable.h"
#include "MainGame/Scripts/GameLogic/Grid/XorShift32.h"

namespace {

using ET = ElementType;

// The reset branches that share a shape, each with the kind's own record.
template <class C>
void ResetPowderTimers(BaseElement& e, XorShift32& r)
{
    // The diagonal delay is a constant and uses up no draw, so whatever a caller draws next is the
    // generator's second value.
    e.para0 = r.DrawInt(C::MinDelayFall, C::MaxDelayFall);
    e.para1 = C::DelayMoveDiagonal;
}

// Layout shared by the liquids: para0 falling, para1 sideways, para2 diagonal. Callers put their
// own timers in para3 and above, and these are drawn after the three here.
template <class C>
void ResetLiquidTimers(BaseElement& e, XorShift32& r)
{
    e.para0 = r.DrawInt(C::MinDelayFall, C::MaxDelayFall);
    e.para1 = r.DrawInt(C::MinDelayMoveCross, C::MaxDelayMoveCross);
    e.para2 = r.DrawInt(C::MinDelayMoveDiagonal, C::MaxDelayMoveDiagonal);
}

// A flame's lifetime sits in para0 and its rise delay in para1, unlike the gases, which keep the
// rise delay in para0.
template <class C>
void ResetFlame(BaseElement& e, XorShift32& r)
{
    e.para0 = r.DrawInt(C::MinLifeTime, C::MaxLifeTime);
    e.para1 = r.DrawInt(C::MinDelayFlyUp, C::MaxDelayFlyUp);
}

// Used by wood, coal, candleWick and treeWood. The zero in para2 matters because the cell may
// still hold another kind's value there.
template <class C>
void ResetBurnable(BaseElement& e, XorShift32& r)
{
    e.para0 = r.DrawInt(C::MinLifeTimeFire, C::MaxLifeTimeFire);
    e.para1 = r.DrawInt(C::MinTimeInject, C::MaxTimeInject);
    e.para2 = 0;
}

// Serves both spark and fireWork. Lifetime and break count come from the kind's own record C,
// while the fly delay is SparkConfig's for both, so changing that constant affects fireWork too.
template <class C>
void ResetSpark(BaseElement& e, XorShift32& r)
{
    e.para0 = SparkConfig::DelayFly;
    e.para1 = r.DrawInt(C::MinLifetime, C::MaxLifetime);
    e.para2 = r.DrawInt(C::MinBreak, C::MaxBreak);
    // The two steps are drawn independently and keep their sign; para5 and para6 below hold their
    // magnitudes. A para3 of -1, for example, gives a para5 of 1.
    e.para3 = r.DrawSignedStep();
    e.para4 = r.DrawSignedStep();
    e.para5 = std::abs(e.para3);
    e.para6 = std::abs(e.para4);
    e.para7 = 0;
}

// Seeds fall like powders, so C must supply the fall constants as well as the sprouting range that
// goes into para2.
template <class C>
void ResetSeed(BaseElement& e, XorShift32& r)
{
    ResetPowderTimers<C>(e, r);
    e.para2 = r.DrawInt(C::MintimeSprout, C::MaxtimeSprout);
}

// Base layout of the rising gases, which the three templates below extend from para2 upward.
template <class C>
void ResetGasTimers(BaseElement& e, XorShift32& r)
{
    e.para0 = r.DrawInt(C::MinDelayFlyUp, C::MaxDelayFlyUp);
    e.para1 = r.DrawInt(C::MinDelayCross, C::MaxDelayCross);
}

// Here para2 is a diagonal delay, whereas ResetCondensingGas uses the same slot for a lifetime; a
// kind can't take both layouts.
template <class C>
void ResetSlantingGas(BaseElement& e, XorShift32& r)
{
    ResetGasTimers<C>(e, r);
    e.para2 = r.DrawInt(C::MinDelayDiagonal, C::MaxDelayDiagonal);
}

// Adds a light time after the three movement delays and clears para4 to para6, so that nothing
// from the cell's previous kind is read as glow state.
template <class C>
void ResetGlowingGas(BaseElement& e, XorShift32& r)
{
    ResetSlantingGas<C>(e, r);
    e.para3 = r.DrawInt(C::MinTimeLight, C::MaxTimeLight);
    e.para4 = 0;
    e.para5 = 0;
    e.para6 = 0;
}

template <class C>
void ResetCondensingGas(BaseElement& e, XorShift32& r)
{
    ResetGasTimers<C>(e, r);
    e.para2 = r.DrawInt(C::MinLifetime, C::MaxLifetime);
}

// A pump has a single timer; para1 to para8 keep whatever the cell held before.
template <class C>
void ResetPump(BaseElement& e, XorShift32& r)
{
    e.para0 = r.DrawInt(C::MinDelaySpawn, C::MaxDelaySpawn);
}

// Shared by lotus and lotusLeaf, which differ only in the record that bounds their growth delay.
template <class C>
void ResetLotusPart(BaseElement& e, XorShift32& r)
{
    e.para0 = r.DrawInt(C::MinDelayGrow, C::MaxDelayGrow);
    e.para1 = 0;
    e.para2 = 0;
}

} // namespace

// Uses the x and y already in the cell. The kind has to be stored before the two calls, as the
// table lookup and the choice of reset branch both read it.
void BaseElement::SetBaseInfo(ElementType _elementType, Color32 _Color32)
{
    elementType = _elementType;
    color = _Color32;
    SetBasePara();
    ResetPara();
}

void BaseElement::SetBaseInfo(int _x, int _y, ElementType _elementType, Color32 _Color32)
{
    // The coordinates go in first because ResetPara, reached through the other overload, mixes
    // them into its seed; storing them later would draw the timers of the old position.
    x = _x;
    y = _y;
    SetBaseInfo(_elementType, _Color32);
}

void BaseElement::SetBasePara()
{
    // Cleared before the lookup, so a kind without a table entry, or one marked kKeepAll, ends up
    // with conductivity 0 while its other properties stay as they were.
    thermalConductivity = 0;
    const ElementBaseInfo* info = FindElementBaseInfo(elementType);
    if (info == nullptr || (info->keep & ElementBaseInfo::kKeepAll) != 0) {
        return;
    }
    substanceState = info->substanceState;
    density = info->density;
    // The keep value is a set of flags. With kKeepTemperature the cell retains its present
    // temperature, yet state, density and the remaining properties are still replaced.
    if ((info->keep & ElementBaseInfo::kKeepTemperature) == 0) {
        temperature = info->temperature;
    }
    thermalConductivity = info->thermalConductivity;
    isCanCorrode = info->isCanCorrode;
    isFire = info->isFire;
}

// Refills the para fields for the present kind. Each branch writes only the fields it names; the
// others carry over from the cell's earlier state, so a kind that starts using another field must
// also set it here.
void BaseElement::ResetPara()
{
    const auto kind = static_cast<int32_t>(elementType);
    // Kind 0 and values outside the enumeration's range leave all the para fields alone. The
    // signed cast lets one comparison catch negative values as well.
    if (kind < 1 || kind >= kElementTypeCount) {
        return;
    }
    // Unsigned arithmetic makes negative or large operands wrap instead of overflowing. With x =
    // 3, y = 2 and rdSeed = 10 the seed is 3 + 10 + 1998 + 1 = 2012. Cells can share a seed: with
    // equal rdSeed, (999, 0) and (0, 1) both add up to the same number. The final 1 gives cell (0,
    // 0) a nonzero seed when rdSeed is 0, and a plain xorshift state of zero never changes.
    const uint32_t seed = static_cast<uint32_t>(x) + static_cast<uint32_t>(rdSeed) +
        999u * static_cast<uint32_t>(y) + 1u;
    // Built anew on each call, so a reset with the same position, rdSeed and kind repeats the same
    // draws. Inserting or reordering draws in a branch therefore changes every value drawn after
    // that point.
    XorShift32 r(seed);
    // An alias for the helper templates, which are free functions; writes through e and direct
    // writes to para fields reach the same cell.
    BaseElement& e = *this;

    switch (elementType) {
    case ET::water:
        ResetLiquidTimers<WaterConfig>(e, r);
        // The vaporize delay sits in para7, as it does for acid and liquidNitrogen. Water leaves
        // para3 to para6 untouched.
        para7 = r.DrawInt(WaterConfig::MinDelayVaporize, WaterConfig::MaxDelayVaporize);
        break;
    case ET::fire:
        ResetFlame<FireConfig>(e, r);
        break;
    case ET::flame:
        ResetFlame<FlameConfig>(e, r);
        break;
    case ET::vapor:
        ResetCondensingGas<VaporConfig>(e, r);
        break;
    case ET::acidGas:
        ResetCondensingGas<AcidgasConfig>(e, r);
        break;
    case ET::wood:
        ResetBurnable<WoodConfig>(e, r);
        break;
    case ET::coal:
        ResetBurnable<CoalConfig>(e, r);
        break;
    case ET::candleWick:
        ResetBurnable<CandleWickConfig>(e, r);
        break;
    case ET::treeWood:
        ResetBurnable<TreeWoodConfig>(e, r);
        break;
    case ET::ash:
        // Drawn in the order fall, slide, drift.
        para0 = r.DrawInt(AshConfig::MinDelayFall, AshConfig::MaxDelayFall);
        // The slots match ResetLiquidTimers, but that helper draws para1 before para2; calling it
        // here would give different delays for the same seed.
        para2 = r.DrawInt(AshConfig::MinDelayMoveDiagonal, AshConfig::MaxDelayMoveDiagonal);
        para1 = r.DrawInt(AshConfig::MinDelayMoveCross, AshConfig::MaxDelayMoveCross);
        break;
    case ET::acid:
        ResetLiquidTimers<AcidConfig>(e, r);
        para3 = r.DrawInt(AcidConfig::MinDelayDiffuse, AcidConfig::MaxDelayDiffuse);
        para4 = r.DrawInt(AcidConfig::MinCorrode, AcidConfig::MaxCorrode);
        para5 = r.DrawInt(AcidConfig::MinDelayCorrode, AcidConfig::MaxDelayCorrode);
        para7 = r.DrawInt(AcidConfig::MinDelayVaporize, AcidConfig::MaxDelayVaporize);
        break;
    case ET::NaOH:
        // NaOH reads the acid ranges, which equal its own.
        ResetLiquidTimers<AcidConfig>(e, r);
        // Only the diffuse delay follows the shared liquid timers; the corrosion and vaporize
        // fields that acid draws are left as they were.
        para3 = r.DrawInt(AcidConfig::MinDelayDiffuse, AcidConfig::MaxDelayDiffuse);
        break;
    case ET::petrol:
        ResetLiquidTimers<PetrolConfig>(e, r);
        para3 = r.DrawInt(PetrolConfig::MinLifetime, PetrolConfig::MaxLifetime);
        para4 = r.DrawInt(0, 100);
        para5 = 0;
        break;
    case ET::sand:
        ResetPowderTimers<SandConfig>(e, r);
        break;
    case ET::dryIce:
        ResetPowderTimers<SandConfig>(e, r);
        // Falls with sand's timers, so a change to SandConfig alters dryIce too; just the
        // sublimation delay is its own.
        para2 = r.DrawInt(DryIceConfig::MinDelaySublimate, DryIceConfig::MaxDelaySublimate);
        break;
    case ET::phosphorus:
        ResetPowderTimers<SandConfig>(e, r);
        para2 = r.DrawInt(PhosphorusConfig::MinDelayIgnite, PhosphorusConfig::MaxDelayIgnite);
        para3 = 0;
        para4 = 0;
        break;
    case ET::quicklime:
        ResetPowderTimers<SandConfig>(e, r);
        para2 = r.DrawInt(QuicklimeConfig::MinDelayReact, QuicklimeConfig::MaxDelayReact);
        break;
    case ET::ironFilings:
        ResetPowderTimers<SandConfig>(e, r);
        // The rust delay takes MetalConfig's range but is kept in para3, whereas metal keeps its
        // own in para0.
        para2 = 0;
        para3 = r.DrawInt(MetalConfig::MinDelayRust, MetalConfig::MaxDelayRust);
        break;
    case ET::mushroomSeed:
        // Combines two records: the fall timers come from GrassSeedConfig and the sprouting time
        // from MushroomSeedConfig.
        ResetPowderTimers<GrassSeedConfig>(e, r);
        para2 = r.DrawInt(MushroomSeedConfig::MinTimeSprout, MushroomSeedConfig::MaxTimeSprout);
        break;
    case ET::magnesium:
        ResetPowderTimers<SandConfig>(e, r);
        para2 = r.DrawInt(MagnesiumConfig::MinTimeIgnite, MagnesiumConfig::MaxTimeIgnite);
        para3 = 0;
        para4 = 0;
        para5 = 0;
        break;
    case ET::NaCl:
        ResetPowderTimers<SandConfig>(e, r);
        para2 = r.DrawInt(NaClConfig::MinDelayDissolve, NaClConfig::MaxDelayDissolve);
        break;
    case ET::soil:
        ResetPowderTimers<SoilConfig>(e, r);
        para2 = 0;
        para3 = 0;
        break;
    case ET::ice:
        para0 = r.DrawInt(IceConfig::MinDelayThaw, IceConfig::MaxDelayThaw);
        break;
    case ET::snow:
        // Sideways delay comes first and fall delay second, the reverse of the powders and
        // liquids, so the shared templates don't fit snow.
        para0 = r.DrawInt(SnowConfig::MinDelayMoveCross, SnowConfig::MaxDelayMoveCross);
        para1 = r.DrawInt(SnowConfig::MinDelayFall, SnowConfig::MaxDelayFall);
        para2 = r.DrawInt(SnowConfig::MinDelayThaw, SnowConfig::MaxDelayThaw);
        para3 = r.DrawInt(SnowConfig::MinDelayMoveDiagonal, SnowConfig::MaxDelayMoveDiagonal);
        break;
    case ET::spark:
        ResetSpark<SparkConfig>(e, r);
        break;
    case ET::fireWork:
        ResetSpark<FireworkConfig>(e, r);
        // Drawn after the template's values, which leaves the draws before it in the same order as
        // a spark's. With it, fireWork sets all nine para fields.
        para8 = r.DrawInt(0, 4);
        break;
    case ET::gunpowder:
        ResetPowderTimers<GunpowderConfig>(e, r);
        break;
    case ET::fireworkPowder:
        ResetPowderTimers<FireworkPowderConfig>(e, r);
        break;
    case ET::methane:
        ResetSlantingGas<MethaneConfig>(e, r);
        break;
    case ET::neon:
        ResetGlowingGas<NeonConfig>(e, r);
        break;
    case ET::Nitrogen:
        ResetGlowingGas<NitrogenConfig>(e, r);
        break;
    case ET::mercuryVapor:
        ResetSlantingGas<MercuryVaporConfig>(e, r);
        // The lifetime goes to para3 because the diagonal delay already takes para2, the slot
        // where vapor and acidGas keep their lifetime.
        para3 = r.DrawInt(MercuryVaporConfig::MinLifeTime, MercuryVaporConfig::MaxLifeTime);
        break;
    case ET::carbonDioxide:
        // Falls rather than rises, so para0 is a fall delay and para1 a spread delay. No value is
        // stored in para2; the lifetime is in para3.
        para0 = r.DrawInt(CarbonDioxideConfig::MinDelayFall, CarbonDioxideConfig::MaxDelayFall);
        para1 = r.DrawInt(CarbonDioxideConfig::MinDelaySpread, CarbonDioxideConfig::MaxDelaySpread);
        para3 = r.DrawInt(CarbonDioxideConfig::MinLifeTime, CarbonDioxideConfig::MaxLifeTime);
        break;
    case ET::grassSeed:
        ResetSeed<GrassSeedConfig>(e, r);
        break;
    case ET::flowerSeed:
        ResetSeed<FlowerSeedConfig>(e, r);
        break;
    case ET::lianaSeed:
        ResetSeed<LianaSeedConfig>(e, r);
        break;
    case ET::lotusSeed:
        ResetSeed<LotusSeedConfig>(e, r);
        break;
    case ET::sproutGrass:
        para0 = r.DrawInt(SproutGrassConfig::MinDelayGrow, SproutGrassConfig::MaxDelayGrow);
        para1 = r.DrawInt(SproutGrassConfig::MinLenght, SproutGrassConfig::MaxLenght);
        break;
    case ET::sproutFlower:
        para0 = r.DrawInt(SproutFlowerConfig::MinDelayGrow, SproutFlowerConfig::MaxDelayGrow);
        para1 = r.DrawInt(SproutFlowerConfig::MinLenghtTrunk, SproutFlowerConfig::MaxLenghtTrunk);
        break;
    case ET::sproutLiana:
        para0 = r.DrawInt(SproutLianaConfig::MinDelayGrow, SproutLianaConfig::MaxDelayGrow);
        para1 = r.DrawInt(SproutLianaConfig::MinLenght, SproutLianaConfig::MaxLenght);
        para2 = r.DrawInt(SproutLianaConfig::MinLenghSpawnBranch, SproutLianaConfig::MaxLenghSpawnBranch);
        para3 = r.DrawInt(SproutLianaConfig::MinBranch, SproutLianaConfig::MaxBranch);
        break;
    case ET::sproutLotus:
        para0 = r.DrawInt(SproutLotusConfig::MinDelayGrow, SproutLotusConfig::MaxDelayGrow);
        para1 = r.DrawInt(SproutLotusConfig::MinLenghtTrunkAboveWater,
            SproutLotusConfig::MaxLenghtTrunkAboveWater);
        break;
    case ET::lotus:
        ResetLotusPart<LotusConfig>(e, r);
        break;
    case ET::lotusLeaf:
        ResetLotusPart<LotusLeafConfig>(e, r);
        break;
    case ET::lava:
        ResetLiquidTimers<LavaConfig>(e, r);
        // Three separate durations, one per state, are drawn up front, and para6 starts at zero.
        para3 = r.DrawInt(LavaConfig::MinTimeInState1, LavaConfig::MaxTimeInState1);
        para4 = r.DrawInt(LavaConfig::MinTimeInState2, LavaConfig::MaxTimeInState2);
        para5 = r.DrawInt(LavaConfig::MinTimeInState3, LavaConfig::MaxTimeInState3);
        para6 = 0;
        break;
    case ET::liquidNitrogen:
        ResetLiquidTimers<LiquidNitrogenConfig>(e, r);
        para7 = r.DrawInt(LiquidNitrogenConfig::MinDelayVaporize, LiquidNitrogenConfig::MaxDelayVaporize);
        break;
    case ET::mercury:
        ResetLiquidTimers<MercuryConfig>(e, r);
        // Together with the liquid timers this branch fills all nine fields, so nothing of the
        // earlier kind remains in them.
        para3 = 0;
        para4 = 0;
        para5 = 0;
        para6 = r.DrawInt(MercuryConfig::MinDelayAmalgam, MercuryConfig::MaxDelayAmalgam);
        para7 = 0;
        para8 = r.DrawInt(MercuryConfig::MinDelayBoil, MercuryConfig::MaxDelayBoil);
        break;
    case ET::thunder:
        para0 = r.DrawInt(ThunderConfig::MinTimeInState1, ThunderConfig::MaxTimeInState1);
        para1 = r.DrawInt(ThunderConfig::MinTimeInState2, ThunderConfig::MaxTimeInState2);
        break;
    case ET::pumpThunder:
        // The offset is added after the draw: a draw of 0 gives 30 and a draw of 20 gives 50.
        para0 = 30 + r.DrawInt(0, 70);
        break;
    case ET::thunderPoint:
        para0 = r.DrawInt(ThunderPointConfig::MinLenght, ThunderPointConfig::MaxLenght);
        para1 = r.DrawInt(ThunderPointConfig::MinBranch, ThunderPointConfig::MaxBranch);
        // The three ranges, 30 to 50, 60 to 110 and 140 to 180, don't overlap, so para2 < para3 <
        // para4 holds whatever is drawn. Widening one range in the config could break that order.
        para2 = r.DrawInt(ThunderPointConfig::MinLenghtSpawnBranch1, ThunderPointConfig::MaxLenghtSpawnBranch1);
        para3 = r.DrawInt(ThunderPointConfig::MinLenghtSpawnBranch2, ThunderPointConfig::MaxLenghtSpawnBranch2);
        para4 = r.DrawInt(ThunderPointConfig::MinLenghtSpawnBranch3, ThunderPointConfig::MaxLenghtSpawnBranch3);
        para7 = -1;
        break;
    case ET::pumpWater:
        ResetPump<PumpWaterConfig>(e, r);
        break;
    case ET::pumpFire:
        ResetPump<PumpFireConfig>(e, r);
        break;
    case ET::pumpAcid:
        ResetPump<PumpAcidConfig>(e, r);
        break;
    case ET::pumpSand:
        ResetPump<PumpSandConfig>(e, r);
        break;
    case ET::pumpSnow:
        ResetPump<PumpSnowConfig>(e, r);
        break;
    case ET::pumpGunpowder:
        ResetPump<PumpGunpowderConfig>(e, r);
        break;
    case ET::pumpPetrol:
        ResetPump<PumpPetrolConfig>(e, r);
        break;
    case ET::pumpMethane:
        ResetPump<PumpMethaneConfig>(e, r);
        break;
    case ET::pumpSoil:
        ResetPump<PumpSoilConfig>(e, r);
        break;
    case ET::pumpLava:
        ResetPump<PumpLavaConfig>(e, r);
        break;
    case ET::pumpFireworkPowder:
        ResetPump<PumpFireworkPowderConfig>(e, r);
        break;
    case ET::pumpNeon:
        ResetPump<PumpNeonConfig>(e, r);
        break;
    case ET::pumpFlame:
        ResetPump<PumpFlameConfig>(e, r);
        break;
    case ET::metal:
        para0 = r.DrawInt(MetalConfig::MinDelayRust, MetalConfig::MaxDelayRust);
        break;
    case ET::Sodium:
        ResetPowderTimers<SodiumConfig>(e, r);
        para2 = r.DrawInt(SodiumConfig::MinDelayChangeDirection, SodiumConfig::MaxDelayChangeDirection);
        para3 = r.DrawInt(SodiumConfig::MinTimeFire, SodiumConfig::MaxTimeFire);
        para4 = r.DrawInt(SodiumConfig::MinDelaySpawnNaOH, SodiumConfig::MaxDelaySpawnNaOH);
        para5 = 0;
        // Sodium also fills all nine fields: two through the powder template and para2 to para8
        // here.
        para6 = 1 + r.DrawInt(0, 2);
        // Adding 1 shifts the drawn range up, so a draw of 0 is stored as 1.
        para7 = r.DrawInt(SodiumConfig::MinDelayMoveInSurface, SodiumConfig::MaxDelayMoveInSurface);
        para8 = r.DrawInt(SodiumConfig::MinDelayFloating, SodiumConfig::MaxDelayFloating);
        break;
    case ET::magnet:
        para0 = r.DrawInt(MagnetConfig::MinDelayPull, MagnetConfig::MaxDelayPull);
        break;
    case ET::uvLamp:
        para0 = r.DrawInt(UvLampConfig::MinDelayShine, UvLampConfig::MaxDelayShine);
        para1 = r.DrawInt(UvLampConfig::MinDelayPulse, UvLampConfig::MaxDelayPulse);
        para2 = r.DrawInt(UvLampConfig::MinLifeTime, UvLampConfig::MaxLifeTime);
        break;
    case ET::fluorite:
        para0 = r.DrawInt(FluoriteConfig::MinDelaySpread, FluoriteConfig::MaxDelaySpread);
        para1 = 0;
        break;
    case ET::ant:
        para0 = r.DrawInt(AntConfig::MinDelayFall, AntConfig::MaxDelayFall);
        para1 = r.DrawInt(AntConfig::MinDelayMoveDiagonal, AntConfig::MaxDelayMoveDiagonal);
        para2 = r.DrawInt(AntConfig::MinDelayMove, AntConfig::MaxDelayMove);
        para3 = r.DrawInt(0, 2);
        para4 = r.DrawInt(AntConfig::MinDelayChangeDirection, AntConfig::MaxDelayChangeDirection);
        break;
    case ET::fish:
        ResetPowderTimers<FishConfig>(e, r);
        para2 = r.DrawInt(FishConfig::MinDelaySwim, FishConfig::MaxDelaySwim);
        para3 = r.DrawInt(FishConfig::MinDelayChangeDirection, FishConfig::MaxDelayChangeDirection);
        para4 = r.DrawInt(0, 8);
        break;
    case ET::butterfly:
        para0 = r.DrawInt(ButterflyConfig::MinDelayFly, ButterflyConfig::MaxDelayFly);
        para1 = r.DrawInt(ButterflyConfig::MinDelayChangeDirection, ButterflyConfig::MaxDelayChangeDirection);
        para2 = r.DrawInt(0, 8);
        break;
    // A sprite-backed kind owns no object slot until a tool gives it one.
    case ET::bomb:
        para0 = BombConfig::DelayFall;
        // Overwrites any slot number held in para1, so a slot has to be assigned after the reset,
        // not before it.
        para1 = kNoObjectSlot;
        break;
    case ET::meteor:
        para0 = MeteorConfig::DelayFall;
        para1 = kNoObjectSlot;
        para2 = 0;
        break;
    case ET::nuclearBomb:
        para0 = NuclearBombConfig::DelayFall;
        para1 = kNoObjectSlot;
        // The only drawn value here; the fall delay is a constant and the slot marker is fixed.
        para2 = r.DrawInt(NuclearBombConfig::MinLifeTime, NuclearBombConfig::MaxLifeTime);
        break;
    case ET::grenade:
        // All three values are constants, so grenades start alike whatever the seed. Here para1 is
        // a diagonal delay, not an object slot as for the other falling weapons above.
        para0 = GrenadeConfig::DelayFall;
        para1 = GrenadeConfig::DelayMoveDiagonal;
        para2 = GrenadeConfig::DelayExplosion;
        break;
    case ET::antimatter:
        para0 = r.DrawInt(AntimatterConfig::MinLifeTime, AntimatterConfig::MaxLifeTime);
        para1 = r.DrawInt(AntimatterConfig::MinDelayPulse, AntimatterConfig::MaxDelayPulse);
        break;
    case ET::freezeSolid:
        // Writes para4 and para5 alone; para0 to para3 keep what the cell held before it became
        // freezeSolid.
        para4 = r.DrawInt(FreezeSolidConfig::MinDelayFreeze, FreezeSolidConfig::MaxDelayFreeze);
        para5 = r.DrawInt(FreezeSolidConfig::MinDelayMelt, FreezeSolidConfig::MaxDelayMelt);
        break;
    case ET::glass:
        para0 = r.DrawInt(GlassConfig::MinDelayMelting, GlassConfig::MaxDelayMelting);
        break;
    case ET::meltingGlass:
        ResetLiquidTimers<MeltingGlassConfig>(e, r);
        para3 = r.DrawInt(MeltingGlassConfig::MinDelaySolidify, MeltingGlassConfig::MaxDelaySolidify);
        break;
    case ET::rot:
        // Starts at para1 and leaves para0 alone. Moisture begins at its full value of 12, while
        // the spread, lifetime and spore timers are random.
        para1 = r.DrawInt(RotConfig::MinDelaySpread, RotConfig::MaxDelaySpread);
        para2 = RotConfig::MoistureFull;
        para3 = r.DrawInt(RotConfig::MinLifeTime, RotConfig::MaxLifeTime);
        para4 = r.DrawInt(RotConfig::MinDelaySpore, RotConfig::MaxDelaySpore);
        break;
    case ET::rotSpore:
        para0 = r.DrawInt(RotSporeConfig::MinDelayMove, RotSporeConfig::MaxDelayMove);
        // Uses para3 for the lifetime, the same slot as rot, and leaves para1 and para2 as they
        // were.
        para3 = r.DrawInt(RotSporeConfig::MinLifeTime, RotSporeConfig::MaxLifeTime);
        break;
    case ET::sproutMushroom:
        para0 = r.DrawInt(SproutMushroomConfig::MinDelayGrow, SproutMushroomConfig::MaxDelayGrow);
        para1 = r.DrawInt(SproutMushroomConfig::MinHeight, SproutMushroomConfig::MaxHeight);
        para2 = r.DrawInt(SproutMushroomConfig::MinCapWidth, SproutMushroomConfig::MaxCapWidth);
        break;
    case ET::mushroom:
        para0 = r.DrawInt(MushroomConfig::MinDelaySpore, MushroomConfig::MaxDelaySpore);
        para1 = r.DrawInt(MushroomConfig::MinLifeTime, MushroomConfig::MaxLifeTime);
        break;
    case ET::hyacinthSeed:
        para0 = r.DrawInt(HyacinthSeedConfig::MinDelayMove, HyacinthSeedConfig::MaxDelayMove);
        // The sprouting time is in para2, as for the other seeds, although this seed has no
        // diagonal delay and para1 is not written.
        para2 = r.DrawInt(HyacinthSeedConfig::MinTimeSprout, HyacinthSeedConfig::MaxTimeSprout);
        break;
    case ET::sproutHyacinth:
        para0 = r.DrawInt(SproutHyacinthConfig::MinDelayGrow, SproutHyacinthConfig::MaxDelayGrow);
        para1 = r.DrawInt(SproutHyacinthConfig::MinHeight, SproutHyacinthConfig::MaxHeight);
        para2 = r.DrawInt(SproutHyacinthConfig::MinLeafWidth, SproutHyacinthConfig::MaxLeafWidth);
        para3 = 0;
        break;
    case ET::hyacinth:
        para0 = r.DrawInt(HyacinthConfig::MinDelaySeed, HyacinthConfig::MaxDelaySeed);
        para1 = r.DrawInt(HyacinthConfig::MinLifeTime, HyacinthConfig::MaxLifeTime);
        // The salt wilting time is a constant, so it takes no draw and the float delay below is
        // the third value drawn.
        para2 = HyacinthConfig::TimeWiltSalt;
        para3 = 0;
        para4 = r.DrawInt(HyacinthConfig::MinDelayFloat, HyacinthConfig::MaxDelayFloat);
        break;
    // No branch: these keep all nine para fields.
    case ET::air:
    case ET::diamond:
    case ET::brick:
    case ET::petal:
    case ET::blackHole:
    case ET::tnt:
    case ET::simpleColor:
    case ET::rust:
    case ET::slakedLime:
        break;
    }
}
