#include "MainGame/Scripts/GameLogic/Grid/PowderMovement.h"
#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"
#include "MainGame/Scripts/GameLogic/Grid/Rules/FamilyRules.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

namespace {

// diamond, brick and slakedLime change only when another kind's rule moves or re-types them.
void StaticRule(VisitContext& ctx)
{
    ctx.EndVisit();
}

} // namespace

void RegisterCoreRules(RuleTable& table)
{
    table.Set(ElementType::diamond, StaticRule);
    table.Set(ElementType::brick, StaticRule);
    table.Set(ElementType::slakedLime, StaticRule);
    // Sand has no part of its own in the powder rule: it only moves.
    table.Set(ElementType::sand, PowderMovement);
}
