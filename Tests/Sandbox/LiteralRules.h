#pragma once

#include <vector>

#include "MainGame/Scripts/GameLogic/Grid/ElementType.h"
#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"

// Kind rules read step by step with the plain toolkit: the visited copy is stored whole after
// every change, every test on a neighbour opens the neighbour's record, and nothing is deferred,
// merged or taken from the board's cell summaries. They draw the same words in the same order as
// the rules they stand for, so a pass with them must leave the board bit for bit as the pass's
// own rules.

// The sets the checks put in place together.
enum class LiteralSet {
    Chemistry, // the powder, explosive-powder, ash, liquid, gas, cold, molten, Sodium and pump kinds
    Liquids,   // water, lava, liquidNitrogen, methane, carbonDioxide
    Fire,      // fire, flame and the burnables wood, treeWood, coal, candleWick
};

// The kinds of `set`.
const std::vector<ElementType>& LiteralRuleKinds(LiteralSet set = LiteralSet::Chemistry);

// Puts the literal rule of `kind` (of any set) into `table`; a kind without one keeps the
// table's rule.
void UseLiteralRule(RuleTable& table, ElementType kind);

// The default table with every literal rule of `set` in place.
RuleTable LiteralRuleTable(LiteralSet set = LiteralSet::Chemistry);
