#pragma once

#include <array>
#include <cstdint>

#include "MainGame/Scripts/GameLogic/Grid/ElementType.h"

class VisitContext;

// The rule a kind runs when the pass visits one of its cells.
using RuleFn = void (*)(VisitContext&);

// Kind → rule. Kinds without a rule have none and their visits do nothing.
class RuleTable {
public:
    void Set(ElementType type, RuleFn rule);
    RuleFn Get(ElementType type) const
    {
        const auto value = static_cast<int32_t>(type);
        return IsValidElementType(value) ? rules_[static_cast<size_t>(value)] : nullptr;
    }
    // By a kind code of CellSummary (0 … 93, or CellSummary::kNoKind).
    RuleFn GetByCode(uint8_t code) const { return rules_[code]; }

    // The table the pass uses: the core rules, then every family's registration.
    static const RuleTable& Default();
    // Only the core rules (static kinds, sand's movement): for checking the toolkit on its own.
    static const RuleTable& Core();

private:
    std::array<RuleFn, 256> rules_{}; // codes past the kinds stay empty
};
