/*
 * Sorts element kinds into live counters, and for kinds counted one by one gives the key that
 * related kinds share.
 */
#include "MainGame/Scripts/DotElement/DotElementCounter.h"

using D = DotElementType;

DotElementCounter::Counter DotElementCounter::CounterOf(DotElementType kind) {
    switch (kind) {
    case D::Water: case D::Stone: case D::Vapor: case D::Ash: case D::GunPowder: case D::Acid: case D::Toxic:
        return Counter::Dot;
    case D::Male: case D::Female: case D::Children: case D::OldHuman:
        return Counter::Human;
    case D::Spark:
        return Counter::Spark;
    case D::Fire: case D::Wood: case D::Thunder:
        return Counter::None;
    // A kind not listed above, such as a new one, gets a count of its own.
    default:
        return Counter::PerKind;
    }
}

DotElementType DotElementCounter::KeyOf(DotElementType kind) {
    switch (kind) {
    // A seed and a grown tree thus add to the same count.
    case D::SeedTree: return D::Tree;
    case D::SeedGrass: return D::Grass;
    case D::FlowerSeed: return D::Flower;
    case D::Liana: return D::LianaSeed;
    default: return kind;
    }
}
