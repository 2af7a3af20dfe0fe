/*
 * Binds the developer test components to string names in the engine's component registry, all in
 * one call to Register.
 */
#include "MainGame/Scripts/1Test/TestComponentTypes.h"

#include "Engine/Resources/ComponentRegistry.h"
#include "MainGame/Scripts/1Test/Test2DPhysisc.h"
#include "MainGame/Scripts/1Test/TestExplosionImpact.h"
#include "MainGame/Scripts/1Test/TestMeteor.h"
#include "MainGame/Scripts/1Test/TestScript.h"
#include "MainGame/Scripts/1Test/TestSpawnMap.h"
#include "MainGame/Scripts/1Test/TestTimeAnim.h"

void TestComponentTypes::Register() {
    using Engine::ComponentRegistry;
    // These names are plain strings: renaming a class does not change its registered name, so the
    // two have to be edited together.
    ComponentRegistry::Register<TestSpawnMap>("TestSpawnMap");
    ComponentRegistry::Register<Test2DPhysisc>("Test2DPhysisc");
    ComponentRegistry::Register<TestScript>("TestScript");
    ComponentRegistry::Register<TestTimeAnim>("TestTimeAnim");
    ComponentRegistry::Register<TestExplosionImpact>("TestExplosionImpact");
    ComponentRegistry::Register<TestMeteor>("TestMeteor");
}
