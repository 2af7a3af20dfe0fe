/*
 * Checks how the prefab manager maps enum keys to resource paths, loads templates on demand and
 * picks random variants. Each test gets an empty resources root and an empty cache, then supplies
 * templates either as JSON files under that root or by inserting them straight into the cache. The
 * manager keeps its own reference to a loaded template, so the tests clear the cache between
 * lookups to tell the two apart. The resource root and cache are shared by the whole process and
 * have to be put back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Manager/PrefabsMgr.h"

namespace {

using Engine::GameObject;
using Engine::Resources;

class PrefabsMgrTest : public testing::Test {
protected:
    // A resources folder of the test's own: what loads never hangs on the game's files or on
    // the layers and component types other tests of the process have registered.
    void SetUp() override {
        // The root is process-wide state; TearDown hands it back so that later tests load from
        // where they did before.
        savedRoot_ = Resources::root();
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests within one process share the name, hence the removal before the folder is created.
        root_ = std::filesystem::temp_directory_path() / ("prefabs-mgr-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        Resources::SetRoot(root_.string());
        // A template cached earlier under the same path would answer without a look at the new
        // root, and the "no file" checks would fail.
        Resources::UnloadAll();
    }
    void TearDown() override {
        Resources::UnloadAll();
        Resources::SetRoot(savedRoot_);
        std::filesystem::remove_all(root_);
    }
    // Creates the parent folders first, as an ofstream does not. The stream is a temporary that
    // closes at the end of its statement, so the text is on disk before the next load. Writing a
    // path again replaces its content.
    void Write(const std::string& path, const std::string& text) const {
        const std::filesystem::path file = root_ / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Registers an empty template under a path with no file behind it. The cache holds on to it,
    // which lets callers keep just the raw pointer for identity checks until UnloadAll.
    static std::shared_ptr<GameObject> Put(const std::string& path) {
        auto t = GameObject::CreateTemplate(path);
        Resources::Insert<GameObject>(path, t);
        return t;
    }
    std::string savedRoot_;
    std::filesystem::path root_;
};

TEST_F(PrefabsMgrTest, EveryKeyHasItsTemplatePath) {
    PrefabsMgr mgr(nullptr);
    // Compared with the enum's own count, so a new PrefabName without a dictionary entry fails
    // here.
    EXPECT_EQ(mgr.dictPrefabs.size(), EnumNames::Count<PrefabName>()) << "all 69 keys";
    struct Case {
        PrefabName key;
        const char* path;
    };
    // Paths cannot be derived from key names: BigRocket lives at "Weapons/Bigrocket" and
    // BaseEffectExplosion at "Effects/SmallExplosion". The rows pin such spellings along with
    // samples from the different folders.
    const Case cases[] = {
        {PrefabName::BigRocket, "Weapons/Bigrocket"},   {PrefabName::SmallRocket, "Weapons/Smallrocket"},
        {PrefabName::Ship6, "Weapons/Ship6"},           {PrefabName::RocketRobot, "Bullets/RocketRobot"},
        {PrefabName::BaseEffectExplosion, "Effects/SmallExplosion"},
        {PrefabName::EffectExplosionPlanet, "Effects/EffectExplosionPlanet"},
        {PrefabName::FireEffect, "EffectsCTS/FireEffect"}, {PrefabName::BodyLiana, "DotElements/bodyLiana"},
        {PrefabName::LeafLiana, "DotElements/leafLiana"}, {PrefabName::tree_05, "Trees/tree_05"},
        {PrefabName::Tower6, "Towers/Tower6"},          {PrefabName::Shop2, "Towers/Shop/Shop2"},
        {PrefabName::Farm7, "Farms/Farm7"},             {PrefabName::Car3, "Vehicle/Car3"},
        {PrefabName::BaseCube, "Other/BaseCube"},       {PrefabName::Carrot, "Other/Carrot"},
    };
    for (const Case& c : cases) EXPECT_EQ(mgr.dictPrefabs.at(c.key).resoucePath, c.path);

    EXPECT_EQ(mgr.dictElementPrefab.size(), 34u);
    EXPECT_FALSE(mgr.dictElementPrefab.count(DotElementType::Wood));
    EXPECT_EQ(mgr.dictElementPrefab.at(DotElementType::Male).resoucePath, "DotElements/male2");
    EXPECT_EQ(mgr.dictElementPrefab.at(DotElementType::Tiger).resoucePath, "DotElements/Tiger");
    EXPECT_EQ(mgr.dictWeaponsCitySmash.size(), 9u);
    EXPECT_EQ(mgr.dictWeaponsCitySmash.at(WeaponCitySmash::BlackHole).resoucePath, "WeaponsCTS/BlackholePrefab");
    // Keys without an entry throw, in contrast to a known key whose file fails to load, which
    // yields null.
    for (WeaponCitySmash w : {WeaponCitySmash::None, WeaponCitySmash::EarthQuake, WeaponCitySmash::Thunder}) {
        EXPECT_THROW(mgr.GetWeaponCitySmash(w), std::out_of_range);
    }
    EXPECT_THROW(mgr.GetDotElementPrefab(DotElementType::Wood), std::out_of_range);
}

// One key goes through missing file, broken file, good file and deleted file in turn. A failure
// must not be remembered, a success must be.
TEST_F(PrefabsMgrTest, TemplatesResolveByPathOnceAndFailedLoadsAreRetried) {
    PrefabsMgr mgr(nullptr);
    EXPECT_EQ(mgr.GetPrefab(PrefabName::Shop1), nullptr) << "no file";
    // Cut off after the name's colon, so the file exists but does not parse.
    Write("Towers/Shop/Shop1.json", "{\"name\": ");
    {
        Engine::LogCapture log;
        EXPECT_EQ(mgr.GetPrefab(PrefabName::Shop1), nullptr) << "unreadable file";
        EXPECT_TRUE(log.Contains("Shop1.json"));
    }
    Write("Towers/Shop/Shop1.json", R"({"name": "Shop1"})");
    auto shop = mgr.GetPrefab(PrefabName::Shop1);
    ASSERT_NE(shop, nullptr) << "tried again after a failed load";
    EXPECT_EQ(shop->name(), "Shop1");
    // With the cache emptied and the file deleted, only the reference held by the manager can
    // still give the template.
    Resources::UnloadAll();
    std::filesystem::remove(root_ / "Towers/Shop/Shop1.json");
    EXPECT_EQ(mgr.GetPrefab(PrefabName::Shop1), shop) << "kept once loaded";

    auto male = Put("DotElements/male2");
    EXPECT_EQ(mgr.GetDotElementPrefab(DotElementType::Male), male);
    auto dragon = Put("WeaponsCTS/PixelDragon");
    EXPECT_EQ(mgr.GetWeaponCitySmash(WeaponCitySmash::Dragon), dragon);
}

TEST_F(PrefabsMgrTest, RandomPicksShareTheDictionaryEntriesAndCoverEveryOne) {
    PrefabsMgr mgr(nullptr);
    std::set<GameObject*> asteroids, meteorites, dogs;
    for (const char* p : {"Weapons/Asteroid1", "Weapons/Asteroid2", "Weapons/Asteroid3"}) asteroids.insert(Put(p).get());
    for (const char* p : {"Weapons/SmallMeteorite1", "Weapons/SmallMeteorite2", "Weapons/SmallMeteorite3"}) {
        meteorites.insert(Put(p).get());
    }
    for (const char* p : {"DotElements/dog1", "DotElements/dog2"}) dogs.insert(Put(p).get());
    // A fixed seed makes the picks repeatable. With even odds, 60 draws miss one of three variants
    // with a chance of about 3 * (2/3)^60, under one in a billion.
    Engine::Random::InitState(7);
    std::set<GameObject*> seenA, seenM, seenD;
    for (int i = 0; i < 60; ++i) {
        seenA.insert(mgr.GetRandomAsteroid().get());
        seenM.insert(mgr.GetRandomSmallMeteorite().get());
        seenD.insert(mgr.GetRandomDog().get());
    }
    // Set equality works both ways: each variant was drawn, and no null or foreign template was.
    EXPECT_EQ(seenA, asteroids);
    EXPECT_EQ(seenM, meteorites);
    EXPECT_EQ(seenD, dogs);
    EXPECT_EQ(mgr.listAsteroid[0]->_prefab, mgr.dictPrefabs.at(PrefabName::Asteroid1)._prefab);
    // The list holds the address of the dictionary entry, not a copy, so a template loaded through
    // one is there for the other. The entries must therefore not move once the lists are built.
    EXPECT_EQ(mgr.listAsteroid[0], &mgr.dictPrefabs.at(PrefabName::Asteroid1));
}

} // namespace
