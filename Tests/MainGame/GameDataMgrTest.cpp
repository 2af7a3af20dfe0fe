/*
 * Checks how GameDataMgr turns its text tables into rows, lookups and names while it is being
 * constructed. A test either leaves the shipped tables in place or puts its own text under a
 * table's resource path, sets the device language, and then creates a manager, because both are
 * read at construction. Resources and DeviceLanguage are shared by the whole process, so the
 * fixture clears them before and after a test. LogCapture collects the messages by which the
 * manager reports rows and tables it could not use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Platform/PresentationSetup.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TextAsset.h"
#include "Engine/Services/DeviceLanguage.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "MainGame/Scripts/Manager/GameDataMgr.h"

namespace {

using Engine::SystemLanguage;

// Gives a test English as the device language and no cached resources, so a table that the test
// does not insert itself comes from the shipped content.
class GameDataMgrTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::RegisterPresentation();
        Engine::Resources::UnloadAll();
        Engine::DeviceLanguage::Set(SystemLanguage::English);
    }
    void TearDown() override {
        Engine::Resources::UnloadAll();
        Engine::DeviceLanguage::Reset();
    }
    // Puts a text asset under the path of a table, so that a manager created afterwards reads this
    // text in place of the shipped table. It has no effect on a manager that already exists.
    static void Table(const std::string& path, std::string text) {
        Engine::Resources::Insert(path, std::make_shared<Engine::TextAsset>(path, std::move(text)));
    }
};

TEST_F(GameDataMgrTest, ShippedTablesLoadWithTheirUnlockFlags) {
    Engine::LogCapture log;
    // The tables load inside the constructor, so the log capture has to exist before this line or
    // the messages would be missed.
    GameDataMgr data(nullptr);
    ASSERT_EQ(data.dataWeapons.size(), 18u);  // one per planet weapon, in weapon order
    EXPECT_EQ(data.dataWeapons[0].name, "Big Rocket");
    EXPECT_FALSE(data.dataWeapons[0].isUnlockByAds);
    EXPECT_TRUE(data.dataWeapons[17].isUnlockByAds);
    ASSERT_EQ(data.dataPlanets.size(), 6u);
    EXPECT_EQ(data.dataPlanets[5].name, "Satun");
    EXPECT_TRUE(data.dataPlanets[5].isUnlockByAds);

    EXPECT_EQ(data.maxCity, int(data.dataCitys.size()));
    ASSERT_GE(data.dataCitys.size(), 2u);
    EXPECT_EQ(data.dataCitys[0].mapType, MapCityType::City);
    EXPECT_EQ(data.dataCitys[0].mapName, "city_1");
    EXPECT_TRUE(data.dataCitys[0].spriteMapUI);

    // Every city weapon has a row, reached through its index.
    ASSERT_EQ(data.dataWeaponsCityDestroy.size(), 11u);
    for (int w = 1; w <= 11; ++w) {
        const auto weapon = WeaponCitySmash(w);
        ASSERT_TRUE(data.newIndexWeaponCityDestroy.count(weapon)) << w;
        // The index map gives a weapon's position in the row list, so lookups go through it and
        // don't depend on the rows being in enum order.
        const auto& row = data.dataWeaponsCityDestroy[size_t(data.newIndexWeaponCityDestroy.at(weapon))];
        EXPECT_EQ(row.weaponType, weapon);
        EXPECT_TRUE(row.spriteUI) << row.name;
    }
    // The flags change in memory only.
    data.dataWeapons[17].isUnlockByAds = false;
    // A second manager reads the table again and finds the flag still true, although the first one
    // had it set to false. The message count below covers the loading of both managers.
    EXPECT_TRUE(GameDataMgr(nullptr).dataWeapons[17].isUnlockByAds);
    EXPECT_EQ(log.Count("GameDataMgr"), 0) << "the shipped tables load cleanly";
}

TEST_F(GameDataMgrTest, ElementNamesFallBackFromAnEmptyCellToEnglishThenConfigThenMemberName) {
    // The empty cells are the point of this table: water has no Russian name, vapor has no
    // Portuguese one, and fire has a row without any name.
    Table("dataElementName",
          "elementType,english,vietnamese,russian,portuguese\n"
          "water,Water,Nuoc,,Agua\n"
          "water,Second water,,,\n"     // the first row of a kind wins
          "fire,,,,\n"                  // no name at all: the fallbacks apply
          "vapor,Steam,Hoi nuoc,Пар,\n");
    struct Case {
        SystemLanguage device;
        ElementType kind;
        std::string name;
    };
    // Russian water, for instance, finds an empty cell and takes the English "Water"; English fire
    // finds no name in its row and takes "Fire" from GameConfig; sproutGrass is in neither table,
    // so its member name is the answer.
    const Case cases[] = {
        {SystemLanguage::Vietnamese, ElementType::water, "Nuoc"},
        {SystemLanguage::Portuguese, ElementType::water, "Agua"},
        {SystemLanguage::Russian, ElementType::water, "Water"},    // empty cell: English
        {SystemLanguage::French, ElementType::water, "Water"},     // unsupported language: English
        {SystemLanguage::Russian, ElementType::vapor, "Пар"},
        {SystemLanguage::Portuguese, ElementType::vapor, "Steam"},
        {SystemLanguage::English, ElementType::fire, "Fire"},      // not in the table: GameConfig
        {SystemLanguage::English, ElementType::diamond, "Diamond"},
        {SystemLanguage::English, ElementType::sproutGrass, "sproutGrass"},  // nowhere: member name
    };
    for (const Case& c : cases) {
        Engine::DeviceLanguage::Set(c.device);
        // The language is taken when the manager is built, so each case needs a new one after the
        // device language has been set.
        GameDataMgr data(nullptr);
        EXPECT_EQ(data.GetNameElementSandbox(c.kind), c.name)
            << Engine::DeviceLanguage::Name(c.device) << " " << EnumNames::ToString(c.kind);
    }
    Engine::DeviceLanguage::Set(SystemLanguage::Russian);
    EXPECT_EQ(GameDataMgr(nullptr).currentLanguage, SystemLanguage::Russian);
    Engine::DeviceLanguage::Set(SystemLanguage::Japanese);
    // An unsupported device language is replaced by English in the manager itself, so
    // currentLanguage never shows Japanese here.
    EXPECT_EQ(GameDataMgr(nullptr).currentLanguage, SystemLanguage::English);
}

TEST_F(GameDataMgrTest, ShippedNamesCoverEverySelectableKindInEveryLanguage) {
    GameDataMgr english(nullptr);
    for (const auto& [kind, name] : GameConfig::dictNameSandboxElement()) {
        // The built-in names are the fallback for a missing row, so the two sources have to agree
        // or a name would change with the source it came from.
        EXPECT_EQ(english.GetNameElementSandbox(kind), name) << "English names match the built-in ones";
    }
    for (SystemLanguage language : {SystemLanguage::Portuguese, SystemLanguage::Russian, SystemLanguage::Vietnamese}) {
        Engine::DeviceLanguage::Set(language);
        GameDataMgr data(nullptr);
        for (const auto& [kind, name] : GameConfig::dictNameSandboxElement()) {
            // The dictionary is asked directly because GetNameElementSandbox would answer through
            // its fallbacks and hide a kind that has no entry.
            ASSERT_TRUE(data.dictNameElementSandbox.count(kind)) << EnumNames::ToString(kind);
        }
    }
    for (const auto& row : english.dataElementNames) {
        // An empty cell would be shown as the English name without any message, so the raw rows
        // are checked for gaps in the three translations.
        EXPECT_FALSE(row.portuguese.empty() || row.russian.empty() || row.vietnamese.empty())
            << EnumNames::ToString(row.elementType);
    }
}

TEST_F(GameDataMgrTest, WithoutTheNamesTableEveryKindStillHasAName) {
    // An empty text takes the place of the shipped table and counts as a missing one. For the
    // names this is allowed and stays silent, unlike dataPlanet in the next test, where it is
    // reported.
    Table("dataElementName", "");
    Engine::LogCapture log;
    GameDataMgr data(nullptr);
    EXPECT_TRUE(data.dictNameElementSandbox.empty());
    EXPECT_EQ(data.GetNameElementSandbox(ElementType::acid), "HCl");
    // vapor has no name in GameConfig either, so the last fallback, the member name, is used.
    EXPECT_EQ(data.GetNameElementSandbox(ElementType::vapor), "vapor");
    EXPECT_FALSE(log.Contains("dataElementName")) << "a missing names table is not an error";
}

TEST_F(GameDataMgrTest, ContentErrorsAreReportedWithTableAndRowAndTheRestLoads) {
    Table("dataWeapon", "name,isUnlockByAds\nRocket,false\nLaser,maybe\nWorm,true\n");
    Table("dataPlanet", "");
    // The quote is opened and not closed, so the table yields no row at all; the manager still
    // finishes, with an empty list and a maxCity of 0.
    Table("dataCity", "name,isUnlockByAds,mapType,spriteUIPath,mapName\n\"Unclosed,false,City,,x\n");
    Table("dataWeaponCityDestroy",
          "name,isUnlockByAds,weaponType,spriteUIPath\n"
          "Rocket,false,Rocket,\n"
          "Laser,false,Lazer,\n"
          "Rocket again,true,Rocket,\n"
          "Tornado,true,Tornado,\n");
    Engine::LogCapture log;
    GameDataMgr data(nullptr);

    ASSERT_EQ(data.dataWeapons.size(), 2u);
    EXPECT_EQ(data.dataWeapons[1].name, "Worm");
    EXPECT_TRUE(log.Contains("table \"dataWeapon\", row at line 3 skipped"));
    EXPECT_TRUE(log.Contains("\"maybe\" is not true or false"));

    EXPECT_TRUE(data.dataPlanets.empty());
    EXPECT_TRUE(log.Contains("table \"dataPlanet\" is missing or empty"));

    EXPECT_TRUE(data.dataCitys.empty());
    EXPECT_EQ(data.maxCity, 0);
    EXPECT_TRUE(log.Contains("dataCity"));

    ASSERT_EQ(data.dataWeaponsCityDestroy.size(), 2u);
    EXPECT_EQ(data.newIndexWeaponCityDestroy.at(WeaponCitySmash::Rocket), 0);
    EXPECT_EQ(data.newIndexWeaponCityDestroy.at(WeaponCitySmash::Tornado), 1);
    EXPECT_EQ(data.dataWeaponsCityDestroy[0].name, "Rocket");
    EXPECT_TRUE(log.Contains("table \"dataWeaponCityDestroy\", row at line 3 skipped"));
    EXPECT_TRUE(log.Contains("no member named \"Lazer\""));
    EXPECT_TRUE(log.Contains("table \"dataWeaponCityDestroy\", row at line 4 skipped: weapon Rocket is listed twice"));
}

} // namespace
