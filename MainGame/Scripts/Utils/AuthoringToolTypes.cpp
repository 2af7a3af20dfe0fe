/*
 * Ties each authoring component type to the string under which the registry knows it.
 */
#include "MainGame/Scripts/Utils/AuthoringToolTypes.h"

#include "Engine/Resources/ComponentRegistry.h"
#include "MainGame/Scripts/1Test/TestSpawn.h"
#include "MainGame/Scripts/Utils/MyGameobjectUltil.h"
#include "MainGame/Scripts/Utils/ReadFilePly.h"
#include "MainGame/Scripts/Utils/RenderModelTo2D.h"

void AuthoringToolTypes::Register() {
    using Engine::ComponentRegistry;
    // Each string is the lookup key, so renaming a class must not change it while scenes use it.
    ComponentRegistry::Register<MyGameobjectUltil>("MyGameobjectUltil");
    ComponentRegistry::Register<RenderModelTo2D>("RenderModelTo2D");
    ComponentRegistry::Register<ReadFilePly>("ReadFilePly");
    ComponentRegistry::Register<TestSpawn>("TestSpawn");
}
