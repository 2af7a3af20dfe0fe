/*
 * Maps enum keys to resource paths and hands out the templates behind them. The constructor fills
 * the tables with paths only; the first getter call for an entry loads its template through
 * ObjectPrefab, and later calls reuse it. Getters by key go through Entry and the random ones
 * through Pick, both of which throw instead of returning a missing entry. The asteroid and
 * meteorite lists point into the main table, so it has to be filled before them.
 */
#include "MainGame/Scripts/Manager/PrefabsMgr.h"

#include <stdexcept>
#include <utility>

#include "Engine/Core/Random.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Scene/GameObject.h"

namespace {

// Uses find and not operator[], which would insert an entry with an empty path for an unknown key.
// The text in what tells the three tables apart in the message.
template <class K>
PrefabsMgr::PrefabInfo& Entry(std::map<K, PrefabsMgr::PrefabInfo>& map, K key, const char* what) {
    auto it = map.find(key);
    if (it == map.end()) {
        throw std::out_of_range(std::string("PrefabsMgr: no template for ") + what + " " +
                                std::string(EnumNames::ToString(key)));
    }
    return it->second;
}

// The empty list is refused first because there would be no valid index. Range must leave out its
// upper bound: for three entries, Range(0, 3) may give 0, 1 or 2.
template <class Info>
Info& Pick(std::vector<Info>& list, const char* what) {
    if (list.empty()) throw std::out_of_range(std::string("PrefabsMgr: no ") + what + " templates");
    return list[size_t(Engine::Random::Range(0, int(list.size())))];
}

} // namespace

// The result refers to the entry's own field, so it is valid only as long as the entry, and a
// later successful retry shows through it.
const std::shared_ptr<Engine::GameObject>& PrefabsMgr::PrefabInfo::ObjectPrefab() {
    if (!_prefab) _prefab = Engine::Resources::Load<Engine::GameObject>(resoucePath);
    return _prefab;
}

PrefabsMgr::PrefabsMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {
    using P = PrefabName;
    // For the names in this list the file is called exactly like the enum name, so no file name is
    // passed.
    for (P p : {P::Asteroid1, P::Asteroid2, P::Asteroid3, P::Warship1,
                P::ElectricBomb, P::SmallMeteorite1, P::SmallMeteorite2, P::SmallMeteorite3,
                P::SpaceWorm, P::BlackHole, P::Octopus, P::PollenCube, P::ButterFly, P::Uxie,
                P::DigMachine, P::Robot, P::ShipSaw, P::LaserShip1, P::Mothership, P::Ship6,
                P::ThunderShip}) {
        AddPrefab(p, "Weapons/");
    }
    // A third argument is given where the file name differs from the enum name, here in the case
    // of one letter.
    AddPrefab(P::BigRocket, "Weapons/", "Bigrocket");
    AddPrefab(P::SmallRocket, "Weapons/", "Smallrocket");
    for (P p : {P::BulletUxie, P::SmallBulletRobot, P::RocketRobot, P::BulletGunMothership}) AddPrefab(p, "Bullets/");
    AddPrefab(P::BaseEffectExplosion, "Effects/", "SmallExplosion");
    AddPrefab(P::EffectExplosionPlanet, "Effects/");
    for (P p : {P::FireEffect, P::CarExplosion, P::EffectThunderStrike}) AddPrefab(p, "EffectsCTS/");
    AddPrefab(P::BodyLiana, "DotElements/", "bodyLiana");
    AddPrefab(P::LeafLiana, "DotElements/", "leafLiana");
    for (P p : {P::tree_01, P::tree_02, P::tree_03, P::tree_05, P::tree_06, P::tree_07, P::tree_08}) AddPrefab(p, "Trees/");
    for (P p : {P::Tower1, P::Tower2, P::Tower3, P::Tower4, P::Tower5, P::Tower6}) AddPrefab(p, "Towers/");
    // The shops lie one folder deeper: "Towers/" and "Shop/Shop1" join to "Towers/Shop/Shop1".
    AddPrefab(P::Shop1, "Towers/", "Shop/Shop1");
    AddPrefab(P::Shop2, "Towers/", "Shop/Shop2");
    AddPrefab(P::Shop3, "Towers/", "Shop/Shop3");
    for (P p : {P::Farm1, P::Farm2, P::Farm3, P::Farm4, P::Farm5, P::Farm6, P::Farm7}) AddPrefab(p, "Farms/");
    for (P p : {P::Car1, P::Car2, P::Car3}) AddPrefab(p, "Vehicle/");
    for (P p : {P::BaseCube, P::Debris, P::Box1, P::Fence, P::Fan, P::Straw1, P::Straw2, P::Vegetable1, P::Carrot}) {
        AddPrefab(p, "Other/");
    }

    // Must come after the AddPrefab calls, since at() throws for a name not yet registered. The
    // stored addresses stay valid because a std::map does not move its elements when others are
    // added.
    for (P p : {P::Asteroid1, P::Asteroid2, P::Asteroid3}) listAsteroid.push_back(&dictPrefabs.at(p));
    for (P p : {P::SmallMeteorite1, P::SmallMeteorite2, P::SmallMeteorite3}) listSmallMeteorites.push_back(&dictPrefabs.at(p));

    using D = DotElementType;
    // File names vary in case and suffix, such as "male2" and "flowerSeed", so each one is spelled
    // out.
    const std::pair<D, const char*> dots[] = {
        {D::Water, "water"},       {D::Fire, "fire"},          {D::Stone, "stone"},
        {D::Vapor, "vapor"},       {D::Male, "male2"},         {D::Female, "female2"},
        {D::Children, "baby"},     {D::OldHuman, "oldhuman2"}, {D::Ash, "ash"},
        {D::Ladybug, "ladybug"},   {D::Bird, "bird"},          {D::SeedTree, "seedtree"},
        {D::Tree, "tree"},         {D::GunPowder, "gunpowder"}, {D::Spark, "spark"},
        {D::GoldFish, "goldfish"}, {D::SeedGrass, "seedgrass"}, {D::Grass, "grass"},
        {D::FlowerSeed, "flowerSeed"}, {D::Flower, "flower"},  {D::Bomb, "bomb"},
        {D::Dog, "dog2"},          {D::Cat, "cat"},            {D::Chicken, "chicken"},
        {D::Dinosaur, "dinosaur"}, {D::Shark, "shark"},        {D::PetFood, "petFood"},
        {D::Acid, "acid"},         {D::Toxic, "toxic"},        {D::Liana, "liana"},
        {D::LianaSeed, "lianaSeed"}, {D::Thunder, "thunder"},  {D::Tiger, "Tiger"},
        {D::Virus, "virus"},
    };
    for (const auto& [kind, file] : dots) dictElementPrefab[kind] = PrefabInfo{nullptr, std::string("DotElements/") + file};
    // These entries are separate from dictElementPrefab: "dog2" appears in both, and each entry
    // keeps its own template pointer.
    listDogs.push_back(PrefabInfo{nullptr, "DotElements/dog1"});
    listDogs.push_back(PrefabInfo{nullptr, "DotElements/dog2"});

    using W = WeaponCitySmash;
    // "Smallrocket" here becomes "WeaponsCTS/Smallrocket", a different resource from the
    // "Weapons/Smallrocket" of PrefabName::SmallRocket.
    const std::pair<W, const char*> weapons[] = {
        {W::Rocket, "Smallrocket"}, {W::Meteroid, "AsteroidCTS"}, {W::Bomber, "Bomber"},
        {W::Helicopter, "Helicopter"}, {W::Dragon, "PixelDragon"}, {W::Tornado, "Tornado"},
        {W::Rhino, "Rhino"}, {W::NuclearBomb, "NuclearBomb"}, {W::BlackHole, "BlackholePrefab"},
    };
    for (const auto& [w, file] : weapons) dictWeaponsCitySmash[w] = PrefabInfo{nullptr, std::string("WeaponsCTS/") + file};
}

// Without a file name the enum's text is used. BigRocket with "Weapons/" and "Bigrocket" gives
// "Weapons/Bigrocket". Adding a name again replaces its entry, dropping a template already loaded.
void PrefabsMgr::AddPrefab(PrefabName name, const std::string& folder, const char* fileName) {
    const std::string file = fileName ? std::string(fileName) : std::string(EnumNames::ToString(name));
    dictPrefabs[name] = PrefabInfo{nullptr, folder + file};
}

// Throws only for an unregistered name; a registered one whose resource fails to load gives a null
// pointer, which the caller has to check.
const std::shared_ptr<Engine::GameObject>& PrefabsMgr::GetPrefab(PrefabName name) {
    return Entry(dictPrefabs, name, "template").ObjectPrefab();
}

const std::shared_ptr<Engine::GameObject>& PrefabsMgr::GetDotElementPrefab(DotElementType elementType) {
    return Entry(dictElementPrefab, elementType, "life-box kind").ObjectPrefab();
}

const std::shared_ptr<Engine::GameObject>& PrefabsMgr::GetWeaponCitySmash(WeaponCitySmash weaponType) {
    return Entry(dictWeaponsCitySmash, weaponType, "city weapon").ObjectPrefab();
}

// Draws afresh at each call. The list holds pointers into dictPrefabs, so GetPrefab for the same
// asteroid returns the same template.
const std::shared_ptr<Engine::GameObject>& PrefabsMgr::GetRandomAsteroid() {
    return Pick(listAsteroid, "asteroid")->ObjectPrefab();
}

const std::shared_ptr<Engine::GameObject>& PrefabsMgr::GetRandomSmallMeteorite() {
    return Pick(listSmallMeteorites, "small meteorite")->ObjectPrefab();
}

const std::shared_ptr<Engine::GameObject>& PrefabsMgr::GetRandomDog() { return Pick(listDogs, "dog").ObjectPrefab(); }
