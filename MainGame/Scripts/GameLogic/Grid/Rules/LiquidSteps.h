#pragma once

#include <cstdint>

struct BaseElement;
class VisitContext;

// The movement of every liquid: fall on para0, spill on para2, level on para1. Each step
// returns true when it moved the visited cell, which ends the flow. The steps start with the
// board holding the visited copy (store every change before calling them) and leave it so.
struct LiquidMotion {
    int32_t minDelayFall;
    int32_t maxDelayFall;
    int32_t minDelayMoveCross;
    int32_t maxDelayMoveCross;
    int32_t minDelayMoveDiagonal;
    int32_t maxDelayMoveDiagonal;
    // The spill timer is re-armed to a draw times this factor (lava: its stage + 1).
    int32_t spillScale = 1;
    // The cross timer is re-armed to a draw times this factor, rounded half to even in single
    // precision (lava: (stage + 1) / 2).
    float crossScale = 1.0f;
    // The lava variant: no look upward in the opening test, and the levelling walk passes over
    // an equal-density cell only when it is of the visited cell's own kind.
    bool ownKindLevel = false;

    template <class Config>
    static constexpr LiquidMotion Of()
    {
        return {Config::MinDelayFall, Config::MaxDelayFall, Config::MinDelayMoveCross,
            Config::MaxDelayMoveCross, Config::MinDelayMoveDiagonal, Config::MaxDelayMoveDiagonal};
    }
    constexpr LiquidMotion OwnKindLevel() const
    {
        LiquidMotion m = *this;
        m.ownKindLevel = true;
        return m;
    }
};

// LiquidFlow and HeatUptake: LiquidFlow.h.

// The numbers of a heat uptake: what a hot ring neighbour does to the visited temperature, and
// how fast the cell cools.
struct HeatNumbers {
    int32_t hotFrom;        // a neighbour at this or more, and hotter, heats the cell …
    int32_t hotDrop;        // … to its temperature minus this
    int32_t fireTemperature; // a fire neighbour sets the cell to this
    bool flameIsFire;       // flame counts as fire
    bool thunderSets;       // a thunder neighbour sets the cell to its own temperature
    int32_t coolFrom;       // at this or more the cell cools …
    int32_t coolBy;         // … by this per visit
};
inline constexpr HeatNumbers kWaterHeat{101, 100, 1450, false, true, 101, 25};
inline constexpr HeatNumbers kMercuryHeat{51, 10, 1000, true, false, 21, 5};

// The cold of liquid nitrogen and freezeSolid: whether a cell can be frozen, and freezing it in
// the neighbour copy (its kind and colour kept in para0 … para3, its colour blended towards
// white, typed freezeSolid). The caller sets the frozen cell's temperature and stores it.
bool CanFreeze(const VisitContext& ctx, int32_t n);
BaseElement& FreezeNeighbour(VisitContext& ctx, int32_t n);

// round(value) with halves to even.
int32_t RoundHalfEven(float value);
