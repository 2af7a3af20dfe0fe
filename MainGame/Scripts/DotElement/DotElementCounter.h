#pragma once
#include "MainGame/Scripts/DotElement/DotElementType.h"

// Which live counter of the life-box manager a kind is counted under.
class DotElementCounter {
public:
    enum class Counter { None, Dot, Human, Spark, PerKind };
    static Counter CounterOf(DotElementType kind);
    // The per-kind key: a seed counts under the plant it grows into, a liana under its seed.
    static DotElementType KeyOf(DotElementType kind);
};
