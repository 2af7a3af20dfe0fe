/*
 * Checks the fixed tables of GameConfig, the addresses built from GameSettings, the enum name
 * lookup and the text and list helpers of UltilsFuntion. The tests call static functions and
 * compare the results with literal values. GameSettings and Engine::Random keep state outside the
 * tests, so the settings test ends by resetting the settings, and the tests that use random
 * numbers seed the generator first.
 */
#include <gtest/gtest.h>

#include "MainGame/Scripts/Config/GameConfig.h"
#include "MainGame/Scripts/Config/GameSettings.h"
#include "MainGame/Scripts/Config/ServerConfig.h"
#include "MainGame/Scripts/CitySmash/MapCityType.h"
#include "MainGame/Scripts/Manager/PopupName.h"
#include "MainGame/Scripts/Utils/ElementTypeNames.h"
#include "MainGame/Scripts/Utils/UltilsFuntion.h"

namespace {

TEST(GameConfig, TablesAsGiven) {
    EXPECT_EQ(GameConfig::LIMIT_LIFEBOX_ELEMENT().size(), 16u);
    // Find answers a missing key with a null pointer, so a caller can probe a table for kinds that
    // have no entry; at is used here for keys that must exist.
    EXPECT_EQ(GameConfig::LIMIT_LIFEBOX_ELEMENT().Find(DotElementType::Water), nullptr);
    EXPECT_EQ(GameConfig::LIMIT_LIFEBOX_ELEMENT().at(DotElementType::Virus), 150);
    EXPECT_EQ(GameConfig::dictNameSandboxElement().size(), 51u);
    EXPECT_EQ(GameConfig::dictNameSandboxElement().Find(ElementType::vapor), nullptr);
    EXPECT_EQ(GameConfig::dictNameSandboxElement().at(ElementType::acid), "HCl");
    EXPECT_EQ(GameConfig::dictNameSandboxElement().at(ElementType::methane), "Gas");
    EXPECT_EQ(GameConfig::dictNameLifeBoxElement().size(), 26u);
    EXPECT_EQ(GameConfig::dictNameLifeBoxElement().at(DotElementType::Ladybug), "Bug");
    EXPECT_EQ(GameConfig::dictNameLifeBoxElement().at(DotElementType::Vapor), "Cloud");
    EXPECT_EQ(GameConfig::TimeDelaySpawnWeapon().size(), 18u);
    EXPECT_FALSE(GameConfig::TimeDelaySpawnWeapon().Contains(WeaponType::None));
    EXPECT_EQ(GameConfig::IntervalSpawnWeaponCitySmash().size(), 11u);
    EXPECT_EQ(GameConfig::elementSandboxLock().size(), 12u);
    EXPECT_TRUE(GameConfig::elementLifeBoxLock().empty());
    // filled in the order Down, Top, Left, Right, ...
    auto it = GameConfig::dictIndexArounds().begin();
    EXPECT_EQ(it->first, AroundType::Down);
    // The offsets have y pointing up, so Down lowers y by one, and DownRight is the sum of one
    // step down and one step right, (1, -1).
    EXPECT_EQ(it->second, glm::vec2(0, -1));
    EXPECT_EQ(GameConfig::dictIndexArounds().at(AroundType::DownRight), glm::vec2(1, -1));
}

TEST(GameConfig, SettingsComeFromTheSettingsFile) {
    GameSettings::LoadFromJson(R"({"linkRateAndroid": "https://example.test/a", "countryCheckHost": "cc.test"})");
    EXPECT_EQ(GameConfig::LinkRateGame(), "https://example.test/a");
    EXPECT_EQ(ServerConfig::URL_CHECK_LOCATION(), "https://cc.test/api/client/info");
    GameSettings::LoadFromJson("{}");
    // Loading "{}" drops the host of the earlier load, and without a host the whole address is
    // empty instead of a scheme and path with nothing between them.
    EXPECT_EQ(ServerConfig::URL_CHECK_LOCATION(), "");
    GameSettings::Reset();
    // The shipped file holds placeholders for every setting.
    EXPECT_FALSE(GameSettings::Get("applovinSdkKey").empty());
    EXPECT_EQ(ServerConfig::URL_CHECK_LOCATION().rfind("https://", 0), 0u);
}

TEST(Enums, NamesParseAndDraw) {
    EXPECT_EQ(EnumNames::Count<DotElementType>(), 35u);
    EXPECT_EQ(EnumNames::Count<ElementType>(), 94u);
    EXPECT_EQ(EnumNames::ToString(PopupName::UIGameplayPsychic), "UIGameplayPsychic");
    EXPECT_EQ(static_cast<int>(PopupName::UIGameplayPsychic), 14);
    // Parsing ignores case, so "blackhole" finds BlackHole and "SODIUM" finds Sodium, while a name
    // that no member has throws instead of giving a default.
    EXPECT_EQ(UltilsFuntion::ParseEnum<WeaponCitySmash>("blackhole"), WeaponCitySmash::BlackHole);
    EXPECT_EQ(UltilsFuntion::ParseEnum<ElementType>("SODIUM"), ElementType::Sodium);
    EXPECT_THROW(UltilsFuntion::ParseEnum<MapCityType>("Town"), std::invalid_argument);
    // The fixed seed makes the 50 draws the same on each run. The array has two slots, so the loop
    // relies on the values of MapCityType being 0 and 1.
    Engine::Random::InitState(7);
    bool seen[2] = {};
    for (int i = 0; i < 50; ++i) seen[int(UltilsFuntion::RandomEnumValue<MapCityType>())] = true;
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST(UltilsFuntion, ShuffleListEmptiesTheInput) {
    Engine::Random::InitState(3);
    std::vector<int> input{1, 2, 3, 4, 5};
    auto out = UltilsFuntion::ShuffleList(input);
    EXPECT_TRUE(input.empty());
    // Sorting takes the shuffled order out of the comparison: what counts is that the five values
    // come back, none lost and none doubled.
    std::sort(out.begin(), out.end());
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(UltilsFuntion, TextConversions) {
    EXPECT_EQ(UltilsFuntion::ConvertArrayToString(std::vector<int>{1, 2, 3}, ':'), "1:2:3");
    EXPECT_EQ(UltilsFuntion::ConvertListToString(std::vector<int>{}, ':'), "");
    EXPECT_EQ(UltilsFuntion::ParseArray<int>("4:5", ':'), (std::vector<int>{4, 5}));
    // An empty text gives an empty list, not a list with one unreadable number.
    EXPECT_TRUE(UltilsFuntion::ParseList<float>("", ':').empty());
    EXPECT_EQ(UltilsFuntion::ParseVector3("(1, 2.5, -3)"), glm::vec3(1, 2.5f, -3));
    // The separator between vectors has to differ from the comma inside them; here ';' splits the
    // text into two parts, each read as one vector.
    EXPECT_EQ(UltilsFuntion::ParseArrayVector3("(1,2,3);(4,5,6)", ';').size(), 2u);
    EXPECT_THROW(UltilsFuntion::ParseVector3("(1,2)"), std::invalid_argument);
    size_t rows = 0, cols = 0;
    // Rows are laid one after the other, so {{1, 2}, {3, 4}} becomes 1, 2, 3, 4. The rows must be
    // equally long: below, the second row has one value where the first has two, and the call
    // throws.
    const auto flat = UltilsFuntion::ConvertMatrix(std::vector<std::vector<int>>{{1, 2}, {3, 4}}, rows, cols);
    EXPECT_EQ(flat, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_THROW(UltilsFuntion::ConvertMatrix(std::vector<std::vector<int>>{{1, 2}, {3}}, rows, cols),
                 std::out_of_range);
}

} // namespace
