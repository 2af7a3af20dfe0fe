/*
 * Fills the game's data tables from the constructor. TableReader turns each resource into rows;
 * InitData then loads the sprites of cities and city weapons, indexes those weapons by type and
 * has the element names built for the device language. InitNameElementSandbox can be repeated
 * alone after a language change, because it clears its results first.
 */
#include "MainGame/Scripts/Manager/GameDataMgr.h"

#include "Engine/Render/Sprite.h"
#include "Engine/Resources/Resources.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "MainGame/Scripts/Manager/TableReader.h"

namespace {
constexpr std::string_view kOwner = "GameDataMgr";

std::shared_ptr<Engine::Sprite> LoadSprite(const std::string& path) {
    // An empty path means no sprite was named and gives null without a warning; a path that fails
    // to load gives null with one.
    if (path.empty()) return nullptr;
    auto sprite = Engine::Resources::Load<Engine::Sprite>(path);
    if (!sprite) Engine::Debug::LogWarning("GameDataMgr: no sprite \"" + path + "\"");
    return sprite;
}
} // namespace

GameDataMgr::GameDataMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {
    currentLanguage = Engine::SystemLanguage::English;
    InitData();
}

// The cases must match the switch in InitNameElementSandbox: a language accepted only here would
// read the English column there.
Engine::SystemLanguage GameDataMgr::SupportedLanguage(Engine::SystemLanguage deviceLanguage) {
    using L = Engine::SystemLanguage;
    switch (deviceLanguage) {
    case L::Portuguese:
    case L::Russian:
    case L::Vietnamese:
        return deviceLanguage;
    default:
        return L::English;
    }
}

void GameDataMgr::InitData() {
    dataWeapons = TableReader::Read<DataWeapon>(kOwner, TableWeapon).rows;
    dataPlanets = TableReader::Read<DataPlanet>(kOwner, TablePlanet).rows;
    dataCitys = TableReader::Read<DataCity>(kOwner, TableCity).rows;
    auto weaponCity = TableReader::Read<DataWeaponCity>(kOwner, TableWeaponCity);

    maxCity = int(dataCitys.size());
    for (auto& city : dataCitys) city.spriteMapUI = LoadSprite(city.spriteUIPath);

    // A repeated weapon would leave a row that no index reaches: it is reported and dropped.
    dataWeaponsCityDestroy.clear();
    newIndexWeaponCityDestroy.clear();
    for (size_t i = 0; i < weaponCity.rows.size(); ++i) {
        auto& row = weaponCity.rows[i];
        if (newIndexWeaponCityDestroy.count(row.weaponType)) {
            TableReader::Error(kOwner, TableReader::RowText(TableWeaponCity, weaponCity.lines[i]) + " skipped: weapon " +
                                           std::string(EnumNames::ToString(row.weaponType)) + " is listed twice");
            continue;
        }
        row.spriteUI = LoadSprite(row.spriteUIPath);
        // The index counts kept rows, not table rows: with weapons A, A, B the second A is dropped
        // and B gets index 1, although it stands third in the table. It is taken before push_back,
        // when the size equals the position the row will get.
        newIndexWeaponCityDestroy[row.weaponType] = int(dataWeaponsCityDestroy.size());
        dataWeaponsCityDestroy.push_back(std::move(row));
    }

    InitNameElementSandbox();
}

void GameDataMgr::InitNameElementSandbox() {
    currentLanguage = SupportedLanguage(Engine::DeviceLanguage::Get());
    dictNameElementSandbox.clear();
    dataElementNames.clear();
    const std::string text = UltilsFuntion::LoadTextFile(TableElementName);
    // Without the table the fallback names apply.
    if (text.empty()) return;
    dataElementNames = TableReader::Parse<DataElementName>(kOwner, TableElementName, text).rows;
    for (const auto& row : dataElementNames) {
        const std::string* name = &row.english;
        switch (currentLanguage) {
        case Engine::SystemLanguage::Portuguese: name = &row.portuguese; break;
        case Engine::SystemLanguage::Russian: name = &row.russian; break;
        case Engine::SystemLanguage::Vietnamese: name = &row.vietnamese; break;
        default: break;
        }
        // A blank translation falls back to English. If that is blank too, the row adds no entry,
        // and GetNameElementSandbox goes on to its own fallbacks.
        if (name->empty()) name = &row.english;
        if (name->empty()) continue;
        // emplace does not overwrite, so a kind listed twice keeps the name from its first usable
        // row.
        dictNameElementSandbox.emplace(row.elementType, *name);
    }
}

std::string GameDataMgr::GetNameElementSandbox(ElementType elementType) const {
    if (auto it = dictNameElementSandbox.find(elementType); it != dictNameElementSandbox.end()) return it->second;
    if (const std::string* name = GameConfig::dictNameSandboxElement().Find(elementType)) return *name;
    return std::string(EnumNames::ToString(elementType));
}
