#include "MainGame/Scripts/GameLogic/Grid/PowderMovement.h"
#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/FamilyRules.h"

void RegisterCoreRules(RuleTable& table)
{
    // diamond, brick and slakedLime end their visit at once and change only when another kind's
    // rule moves or re-types them; with no rule the pass skips them as cheaply as air.
    table.Set(ElementType::diamond, nullptr);
    table.Set(ElementType::brick, nullptr);
    table.Set(ElementType::slakedLime, nullptr);
    // Sand has no part of its own in the powder rule: it only moves.
    table.Set(ElementType::sand, SandRule);
}
