/*
 * Freezes a neighbour cell into freezeSolid while keeping its old kind and colour, after a test
 * that says whether it may be frozen, and rounds floats with ties to even. The freezing changes
 * only the neighbour copy, so the caller must still store it.
 */
#include "MainGame/Scripts/GameLogic/Grid/Rules/LiquidSteps.h"

#include <cmath>

#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

namespace {

constexpr float kFrozenColourKept = 0.2f; // a frozen cell keeps this share of its colour, whitened

} // namespace

bool CanFreeze(const VisitContext& ctx, int32_t n)
{
    // The kind from the cell summary first: inside a pool of liquid nitrogen that settles it
    // without touching the neighbours' records.
    switch (static_cast<ElementType>(ctx.Job().cellSummaries[n].kind)) {
    case ElementType::liquidNitrogen:
    case ElementType::freezeSolid:
    case ElementType::ice:
    case ElementType::snow:
    case ElementType::bomb:
    case ElementType::meteor:
    case ElementType::nuclearBomb:
    case ElementType::grenade:
        return false;
    default:
        break;
    }
    const BaseElement& cell = ctx.Cell(n);
    return !cell.isFire && cell.substanceState != SubstanceState::Gas && cell.substanceState != SubstanceState::space;
}

BaseElement& FreezeNeighbour(VisitContext& ctx, int32_t n)
{
    BaseElement& cell = ctx.ReadNeighbour(n);
    // Kind and colour are saved before SetBaseInfo replaces them below; after that call they could
    // not be recovered.
    cell.para0 = static_cast<int32_t>(cell.elementType);
    cell.para1 = cell.color.r;
    cell.para2 = cell.color.g;
    cell.para3 = cell.color.b;
    const auto whiten = [](uint8_t c) {
        // Keeps a fifth of the distance from 255, so 0 becomes 204, 100 becomes 224 and 255 stays.
        const float blended = 255.0f + static_cast<float>(static_cast<int32_t>(c) - 255) * kFrozenColourKept;
        return static_cast<uint8_t>(static_cast<int32_t>(blended));
    };
    const Color32 frozen{whiten(cell.color.r), whiten(cell.color.g), whiten(cell.color.b), whiten(cell.color.a)};
    cell.SetBaseInfo(ElementType::freezeSolid, frozen);
    return cell;
}

int32_t RoundHalfEven(float value)
{
    const float below = std::floor(value);
    const float rest = value - below;
    auto result = static_cast<int32_t>(below);
    // A tie goes up only from an odd floor: 2.5 gives 2, 3.5 gives 4, -1.5 gives -2.
    if (rest > 0.5f || (rest == 0.5f && (result & 1) != 0)) {
        ++result;
    }
    return result;
}
