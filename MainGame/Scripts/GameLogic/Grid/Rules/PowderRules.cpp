#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/FamilyRules.h"

// No rules of this family yet: its kinds do nothing when visited.
void RegisterPowderRules(RuleTable&) {}
