#pragma once

class RuleTable;

// Each family of kinds registers its rules in its own file under Rules/.
void RegisterCoreRules(RuleTable& table);      // static kinds and the plain powder movement
void RegisterFireRules(RuleTable& table);      // fire, flame, burnables, explosive powders, sparks, ash
void RegisterPowderRules(RuleTable& table);    // sand and the reactive powders, NaCl, soil
void RegisterExplosiveRules(RuleTable& table); // black hole, tnt, bombs, meteor, grenade, antimatter
void RegisterMetalRules(RuleTable& table);     // metal, rust, Sodium, magnet, uvLamp, fluorite
void RegisterLiquidRules(RuleTable& table);    // water, acid, petrol, NaOH
void RegisterGasRules(RuleTable& table);       // vapor, methane, acidGas, neon, Nitrogen, …
void RegisterHotColdRules(RuleTable& table);   // ice, snow, freezeSolid, glass, meltingGlass
void RegisterMoltenRules(RuleTable& table);    // lava, liquidNitrogen, mercury
void RegisterPlantRules(RuleTable& table);     // seeds, sprouts, treeWood, lotus
void RegisterCreatureRules(RuleTable& table);  // ant, fish, butterfly
void RegisterPumpRules(RuleTable& table);      // the pumps, thunder, thunderPoint
void RegisterRotRules(RuleTable& table);       // rot, spores, mushrooms, hyacinth
