#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MainGame/Scripts/CitySmash/WeaponCitySmash.h"
#include "MainGame/Scripts/DotElement/DotElementType.h"
#include "MainGame/Scripts/Manager/PrefabName.h"

namespace Engine {
class GameObject;
}

class GameMgr;

// The registry of object templates, loaded by resource path on first use and kept.
class PrefabsMgr {
public:
    struct PrefabInfo {
        std::shared_ptr<Engine::GameObject> _prefab;
        std::string resoucePath;
        // The template, loaded on first request; a failed load gives none and is tried again
        // at the next request.
        const std::shared_ptr<Engine::GameObject>& ObjectPrefab();
    };

    explicit PrefabsMgr(GameMgr* gameMgr);

    GameMgr* gameMgr;
    bool isPreLoaded = false;
    std::map<PrefabName, PrefabInfo> dictPrefabs;
    // Entries of dictPrefabs, so that they share the loaded template.
    std::vector<PrefabInfo*> listAsteroid;
    std::vector<PrefabInfo*> listSmallMeteorites;
    std::map<DotElementType, PrefabInfo> dictElementPrefab;
    std::vector<PrefabInfo> listDogs;
    std::map<WeaponCitySmash, PrefabInfo> dictWeaponsCitySmash;

    // A key without an entry throws std::out_of_range naming the key.
    const std::shared_ptr<Engine::GameObject>& GetPrefab(PrefabName name);
    const std::shared_ptr<Engine::GameObject>& GetDotElementPrefab(DotElementType elementType);
    const std::shared_ptr<Engine::GameObject>& GetWeaponCitySmash(WeaponCitySmash weaponType);
    const std::shared_ptr<Engine::GameObject>& GetRandomAsteroid();
    const std::shared_ptr<Engine::GameObject>& GetRandomSmallMeteorite();
    const std::shared_ptr<Engine::GameObject>& GetRandomDog();

private:
    void AddPrefab(PrefabName name, const std::string& folder, const char* fileName = nullptr);
};
