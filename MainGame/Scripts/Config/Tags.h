/*
 * Keeps in one place the tag texts that contact code compares objects with.
 * BaseAnimal::AnimalContact, for one, lets an animal eat petFood, die on Fire, Acid or Thunder and
 * be poisoned by Toxic or Virus. The texts have to equal the tags carried by the scene objects; a
 * mismatch still compiles, and the branch is then simply not taken.
 */
#pragma once
#include <string_view>

// Scene tags compared on contact.
class Tags {
public:
    // Begins with a capital, unlike the tags below it, so the case must be kept.
    static constexpr std::string_view Shield = "Shield";
    static constexpr std::string_view Tag_Boundary = "boundary";
    static constexpr std::string_view ElementTag_Water = "water";
    static constexpr std::string_view ElementTag_Fire = "fire";
    static constexpr std::string_view ElementTag_Stone = "stone";
    static constexpr std::string_view ElementTag_vapor = "vapor";
    static constexpr std::string_view ElementTag_male = "male";
    static constexpr std::string_view ElementTag_female = "female";
    // The text is the plural "children", so it can't be derived from the constant's name.
    static constexpr std::string_view ElementTag_child = "children";
    static constexpr std::string_view ElementTag_oldhuman = "oldhuman";
    static constexpr std::string_view ElementTag_ash = "ash";
    static constexpr std::string_view ElementTag_ladybug = "ladybug";
    static constexpr std::string_view ElementTag_spark = "spark";
    static constexpr std::string_view ElementTag_dinosaur = "dinosaur";
    static constexpr std::string_view ElementTag_tree = "tree";
    static constexpr std::string_view ElementTag_goldfish = "goldfish";
    static constexpr std::string_view ElementTag_petFood = "petfood";
    static constexpr std::string_view ElementTag_Acid = "acid";
    static constexpr std::string_view ElementTag_Toxic = "toxic";
    static constexpr std::string_view ElementTag_Thunder = "thunder";
    static constexpr std::string_view ElementTag_Liana = "liana";
    static constexpr std::string_view ElementTag_Wood = "wood";
    static constexpr std::string_view ElementTag_Tiger = "tiger";
    static constexpr std::string_view ElementTag_Virus = "virus";
    static constexpr std::string_view Debris = "debris";
    static constexpr std::string_view Ground = "ground";
    static constexpr std::string_view Car = "car";
    static constexpr std::string_view Animal = "animal";
    static constexpr std::string_view Cube = "cube";
};
