#include "MainGame/Scripts/Weapon/CreatureWeaponComponentTypes.h"

#include "Engine/Resources/ComponentRegistry.h"
#include "MainGame/Scripts/Weapon/BulletUxie.h"
#include "MainGame/Scripts/Weapon/ButterFlyController.h"
#include "MainGame/Scripts/Weapon/PollenCubeController.h"
#include "MainGame/Scripts/Weapon/UxieController.h"

void CreatureWeaponComponentTypes::Register() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<UxieController>("UxieController");
    ComponentRegistry::Register<BulletUxie>("BulletUxie");
    ComponentRegistry::Register<ButterFlyController>("ButterFlyController");
    ComponentRegistry::Register<PollenCubeController>("PollenCubeController");
    // The event table keeps every handler it is given: a second registration would fire twice.
    static bool eventsRegistered = false;
    if (eventsRegistered) return;
    eventsRegistered = true;
    UxieController::RegisterEvents();
    ButterFlyController::RegisterEvents();
}
