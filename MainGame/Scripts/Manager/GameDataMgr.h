#pragma once
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/Services/DeviceLanguage.h"
#include "MainGame/Scripts/CitySmash/MapCityType.h"
#include "MainGame/Scripts/CitySmash/WeaponCitySmash.h"
#include "MainGame/Scripts/GameLogic/Grid/ElementType.h"
#include "MainGame/Scripts/Utils/ElementTypeNames.h"
#include "MainGame/Scripts/Utils/RecordField.h"

namespace Engine {
class Sprite;
}

class GameMgr;

// The data tables read from CSV text resources at start, with the in-memory unlock flags of the
// rewarded entries and the display names of the sandbox kinds in the device language.
class GameDataMgr {
public:
    struct DataWeapon {
        std::string name;
        bool isUnlockByAds = false;
        static constexpr auto RecordFields() {
            return std::tuple{RecordField("name", &DataWeapon::name), RecordField("isUnlockByAds", &DataWeapon::isUnlockByAds)};
        }
    };
    struct DataPlanet {
        std::string name;
        bool isUnlockByAds = false;
        static constexpr auto RecordFields() {
            return std::tuple{RecordField("name", &DataPlanet::name), RecordField("isUnlockByAds", &DataPlanet::isUnlockByAds)};
        }
    };
    struct DataCity {
        std::string name;
        bool isUnlockByAds = false;
        MapCityType mapType = MapCityType::City;
        std::string spriteUIPath;
        std::string mapName;
        std::shared_ptr<Engine::Sprite> spriteMapUI;  // in memory
        static constexpr auto RecordFields() {
            return std::tuple{RecordField("name", &DataCity::name), RecordField("isUnlockByAds", &DataCity::isUnlockByAds),
                              RecordField("mapType", &DataCity::mapType), RecordField("spriteUIPath", &DataCity::spriteUIPath),
                              RecordField("mapName", &DataCity::mapName)};
        }
    };
    struct DataWeaponCity {
        std::string name;
        bool isUnlockByAds = false;
        WeaponCitySmash weaponType = WeaponCitySmash::None;
        std::string spriteUIPath;
        std::shared_ptr<Engine::Sprite> spriteUI;  // in memory
        static constexpr auto RecordFields() {
            return std::tuple{RecordField("name", &DataWeaponCity::name),
                              RecordField("isUnlockByAds", &DataWeaponCity::isUnlockByAds),
                              RecordField("weaponType", &DataWeaponCity::weaponType),
                              RecordField("spriteUIPath", &DataWeaponCity::spriteUIPath)};
        }
    };
    struct DataElementName {
        ElementType elementType = ElementType::air;
        std::string english, vietnamese, russian, portuguese;
        static constexpr auto RecordFields() {
            return std::tuple{RecordField("elementType", &DataElementName::elementType),
                              RecordField("english", &DataElementName::english),
                              RecordField("vietnamese", &DataElementName::vietnamese),
                              RecordField("russian", &DataElementName::russian),
                              RecordField("portuguese", &DataElementName::portuguese)};
        }
    };

    static constexpr const char* TableWeapon = "dataWeapon";
    static constexpr const char* TablePlanet = "dataPlanet";
    static constexpr const char* TableCity = "dataCity";
    static constexpr const char* TableWeaponCity = "dataWeaponCityDestroy";
    static constexpr const char* TableElementName = "dataElementName";

    explicit GameDataMgr(GameMgr* gameMgr);

    GameMgr* gameMgr;
    std::vector<DataWeapon> dataWeapons;
    std::vector<DataPlanet> dataPlanets;
    std::vector<DataCity> dataCitys;
    std::vector<DataWeaponCity> dataWeaponsCityDestroy;
    std::vector<DataElementName> dataElementNames;
    std::map<WeaponCitySmash, int> newIndexWeaponCityDestroy;
    int maxCity = 0;
    std::map<ElementType, std::string> dictNameElementSandbox;
    Engine::SystemLanguage currentLanguage = Engine::SystemLanguage::English;

    // Reads every table. A content error is logged with its table and row; the rest loads.
    void InitData();
    // Reads the element names again in the device language (after the language was set).
    void InitNameElementSandbox();
    // The table's name in the current language; else GameConfig's English name; else the
    // member name of the kind.
    std::string GetNameElementSandbox(ElementType elementType) const;

    // The device language when the names table has a column for it, else English.
    static Engine::SystemLanguage SupportedLanguage(Engine::SystemLanguage deviceLanguage);
};
