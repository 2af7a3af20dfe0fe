/*
 * Builds the tables that tell the pass which function to run for a kind. Default and Core each
 * fill a table through the families' Register functions, which call Set, and then return the same
 * constant table on every call.
 */
#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"

#include "MainGame/Scripts/GameLogic/Grid/Rules/FamilyRules.h"

void RuleTable::Set(ElementType type, RuleFn rule)
{
    // Air and values past the last kind are dropped without an error, so the array is never
    // written out of bounds.
    const auto value = static_cast<int32_t>(type);
    // Air is never visited.
    if (value >= 1 && value < kElementTypeCount) {
        rules_[static_cast<size_t>(value)] = rule;
    }
}

const RuleTable& RuleTable::Default()
{
    // A static local is initialised once, even when several threads make the first call together.
    static const RuleTable table = [] {
        RuleTable t;
        RegisterCoreRules(t);
        // A family registered later replaces what an earlier one set for the same kind.
        RegisterFireRules(t);
        RegisterPowderRules(t);
        RegisterExplosiveRules(t);
        RegisterMetalRules(t);
        RegisterLiquidRules(t);
        RegisterGasRules(t);
        RegisterHotColdRules(t);
        RegisterMoltenRules(t);
        RegisterPlantRules(t);
        RegisterCreatureRules(t);
        RegisterPumpRules(t);
        RegisterRotRules(t);
        return t;
    }();
    return table;
}

const RuleTable& RuleTable::Core()
{
    static const RuleTable table = [] {
        RuleTable t;
        RegisterCoreRules(t);
        return t;
    }();
    return table;
}
