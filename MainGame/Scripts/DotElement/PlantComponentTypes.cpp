/*
 * Enters nine component classes in the component registry, each under a string name. The strings
 * match the class names but are independent of them: renaming a class leaves its registered name
 * unchanged until the string is edited too.
 */
#include "MainGame/Scripts/DotElement/PlantComponentTypes.h"

#include "Engine/Resources/ComponentRegistry.h"
#include "MainGame/Scripts/DotElement/BaseSeedElement.h"
#include "MainGame/Scripts/DotElement/BombElement.h"
#include "MainGame/Scripts/DotElement/FlowerElement.h"
#include "MainGame/Scripts/DotElement/GrassElement.h"
#include "MainGame/Scripts/DotElement/LeafLiana.h"
#include "MainGame/Scripts/DotElement/LianaElement.h"
#include "MainGame/Scripts/DotElement/TilePlantElement.h"
#include "MainGame/Scripts/DotElement/TreeElement.h"
#include "MainGame/Scripts/DotElement/VirusElement.h"

void PlantComponentTypes::Register() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<BaseSeedElement>("BaseSeedElement");
    ComponentRegistry::Register<GrassElement>("GrassElement");
    ComponentRegistry::Register<FlowerElement>("FlowerElement");
    ComponentRegistry::Register<TreeElement>("TreeElement");
    ComponentRegistry::Register<LianaElement>("LianaElement");
    // A body tile derives directly from Engine::Behaviour, not from BaseDotElement, so this list
    // is not limited to elements.
    ComponentRegistry::Register<TilePlantElement>("TilePlantElement");
    ComponentRegistry::Register<LeafLiana>("LeafLiana");
    ComponentRegistry::Register<BombElement>("BombElement");
    ComponentRegistry::Register<VirusElement>("VirusElement");
}
