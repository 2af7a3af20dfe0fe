// The CSV reader with each content table's record type; the first byte picks the table.
#include <string>

#include "MainGame/Scripts/Manager/GameDataMgr.h"
#include "MainGame/Scripts/Manager/NotificationMgr.h"
#include "MainGame/Scripts/Manager/TableReader.h"
#include "Tests/Fuzz/Targets/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // With no first byte there is nothing to pick a table with.
    if (size == 0) return 0;
    const std::string text(Fuzz::Text(data + 1, size - 1));
    // The remainder spreads all byte values over the six tables: 7 % 6 = 1 picks the planets, and
    // a remainder of 5 falls to default. Adding a table means raising the divisor too, and that
    // changes which table existing inputs reach.
    switch (data[0] % 6) {
    case 0: TableReader::Parse<GameDataMgr::DataWeapon>("fuzz", GameDataMgr::TableWeapon, text); break;
    case 1: TableReader::Parse<GameDataMgr::DataPlanet>("fuzz", GameDataMgr::TablePlanet, text); break;
    case 2: TableReader::Parse<GameDataMgr::DataCity>("fuzz", GameDataMgr::TableCity, text); break;
    case 3: TableReader::Parse<GameDataMgr::DataWeaponCity>("fuzz", GameDataMgr::TableWeaponCity, text); break;
    case 4: TableReader::Parse<GameDataMgr::DataElementName>("fuzz", GameDataMgr::TableElementName, text); break;
    default: TableReader::Parse<NotificationMgr::ContentNotification>("fuzz", NotificationMgr::Table, text); break;
    }
    return 0;
}
