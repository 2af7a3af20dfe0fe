/*
 * Enters the creature, food and animation event components in the component registry under fixed
 * string names, then registers the animation events. The registry itself serves as the memory of
 * an earlier call: one name is looked up first, and if it is found nothing is done again.
 */
#include "MainGame/Scripts/DotElement/CreatureComponentTypes.h"

#include "Engine/Scene/Transform.h"
#include "Engine/Resources/ComponentRegistry.h"
#include "MainGame/Scripts/DotElement/AnimEventDinosaur.h"
#include "MainGame/Scripts/DotElement/AnimEventTiger.h"
#include "MainGame/Scripts/DotElement/Base4legAnimal.h"
#include "MainGame/Scripts/DotElement/BaseAnimal.h"
#include "MainGame/Scripts/DotElement/BaseFoodElement.h"
#include "MainGame/Scripts/DotElement/BaseHuman.h"
#include "MainGame/Scripts/DotElement/BirdElement.h"
#include "MainGame/Scripts/DotElement/ChickenElement.h"
#include "MainGame/Scripts/DotElement/ChildrenElement.h"
#include "MainGame/Scripts/DotElement/DinosaurElement.h"
#include "MainGame/Scripts/DotElement/FishElement.h"
#include "MainGame/Scripts/DotElement/LadyBugElement.h"
#include "MainGame/Scripts/DotElement/OldHumanElement.h"
#include "MainGame/Scripts/DotElement/SharkElement.h"
#include "MainGame/Scripts/DotElement/TigerElement.h"

void CreatureComponentTypes::Register() {
    using Engine::ComponentRegistry;
    // The events are kept in a list, so they are added only with the first registration.
    if (ComponentRegistry::Find("AnimEventDinosaur")) return;
    // Each name is spelled like its class, but it is a plain string that does not follow a renamed
    // class. A new creature component needs its own line here, below the check.
    ComponentRegistry::Register<Base4legAnimal>("Base4legAnimal");
    ComponentRegistry::Register<ChickenElement>("ChickenElement");
    ComponentRegistry::Register<DinosaurElement>("DinosaurElement");
    ComponentRegistry::Register<TigerElement>("TigerElement");
    ComponentRegistry::Register<BirdElement>("BirdElement");
    ComponentRegistry::Register<LadyBugElement>("LadyBugElement");
    ComponentRegistry::Register<FishElement>("FishElement");
    ComponentRegistry::Register<SharkElement>("SharkElement");
    ComponentRegistry::Register<BaseHuman>("BaseHuman");
    ComponentRegistry::Register<ChildrenElement>("ChildrenElement");
    ComponentRegistry::Register<OldHumanElement>("OldHumanElement");
    ComponentRegistry::Register<BaseFoodElement>("BaseFoodElement");
    ComponentRegistry::Register<AnimEventTiger>("AnimEventTiger");
    // This is the name the check at the top looks up. If it were renamed or dropped here alone,
    // the check would miss on each call and the events would be added to their list again.
    ComponentRegistry::Register<AnimEventDinosaur>("AnimEventDinosaur");
    AnimEventDinosaur::RegisterEvents();
    AnimEventTiger::RegisterEvents();
}
