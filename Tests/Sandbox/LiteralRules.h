#pragma once

#include <vector>

#include "MainGame/Scripts/GameLogic/Grid/ElementType.h"
#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"

// Rules of the powder, explosive-powder, ash, liquid, gas, cold, molten, Sodium and pump kinds
// read step by step with the plain toolkit: the visited copy is stored whole after every change,
// every test on a neighbour opens the neighbour's record, and nothing is deferred, merged or
// taken from the board's cell summaries. They draw the same words in the same order as the rules
// they stand for, so a pass with them must leave the board bit for bit as the pass's own rules.

// The kinds that have a rule here.
const std::vector<ElementType>& LiteralRuleKinds();

// Puts the literal rule of `kind` into `table`; a kind without one keeps the table's rule.
void UseLiteralRule(RuleTable& table, ElementType kind);

// The default table with every literal rule in place.
RuleTable LiteralRuleTable();
