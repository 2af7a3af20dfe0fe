/*
 * Binds the city's component classes to the string names under which the engine's component
 * registry knows them. Register makes one registry call for each class and keeps no state here.
 * The text given is the key and is not derived from the class, so renaming a class leaves its key
 * as it was.
 */
#include "MainGame/Scripts/CitySmash/CityObjectComponentTypes.h"

#include "Engine/Resources/ComponentRegistry.h"
#include "MainGame/Scripts/CitySmash/BaseCarController.h"
#include "MainGame/Scripts/CitySmash/BaseEffectControllerCTS.h"
#include "MainGame/Scripts/CitySmash/FireEffectController.h"
#include "MainGame/Scripts/CitySmash/GoatController.h"
#include "MainGame/Scripts/CitySmash/GroupFractionController.h"
#include "MainGame/Scripts/CitySmash/OstrichController.h"
#include "MainGame/Scripts/CitySmash/PigController.h"
#include "MainGame/Scripts/CitySmash/TowerController.h"

namespace CitySmash {

void CityObjectComponentTypes::Register() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<GroupFractionController>("GroupFractionController");
    ComponentRegistry::Register<TowerController>("TowerController");
    ComponentRegistry::Register<BaseCarController>("BaseCarController");
    // The shared animal base is registered beside its kinds; its declaration arrives through the
    // animal headers.
    ComponentRegistry::Register<BaseAnimalController>("BaseAnimalController");
    ComponentRegistry::Register<GoatController>("GoatController");
    ComponentRegistry::Register<OstrichController>("OstrichController");
    ComponentRegistry::Register<PigController>("PigController");
    ComponentRegistry::Register<BaseEffectControllerCTS>("BaseEffectControllerCTS");
    ComponentRegistry::Register<FireEffectController>("FireEffectController");
}

} // namespace CitySmash
