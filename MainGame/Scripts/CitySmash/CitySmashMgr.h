#pragma once
#include <array>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "MainGame/Scripts/CitySmash/BlastSweep.h"
#include "MainGame/Scripts/CitySmash/WeaponCitySmash.h"
#include "MainGame/Scripts/Utils/GenerateMap.h"

namespace Engine {
class BlockTerrain;
class Camera;
class GameObject;
class LightningBoltPrefabScriptBase;
class Transform;
} // namespace Engine

namespace CitySmash {

// The city mode's manager in the scene: the block ground and its carving, the loaded map's
// objects under "Map", the camera rig of the mode, the weapon input and the cooldown marks.
class CitySmashMgr : public Engine::Behaviour {
public:
    static inline CitySmashMgr* instance = nullptr;
    static constexpr int kWeaponCount = 12;
    // Game seconds between a load and the placing of its objects.
    static constexpr float kPlacementDelay = 0.5f;
    // How far a tap's ray reaches.
    static constexpr float kTapRayLength = 300;

    // Scene settings. The camera's parent is the container that loads and earthquakes move,
    // its grandparent the tilt node.
    Engine::Camera* maincam = nullptr;
    Engine::BlockTerrain* voxelmap = nullptr;
    Engine::LightningBoltPrefabScriptBase* thunderWeapon = nullptr;
    // The box in which traffic wraps around.
    glm::vec3 minRangeCarMove{-58, -5, -88};
    glm::vec3 maxRangeCarMove{58, 30, 88};

    // Game-clock time of each weapon's last use, by value; -1000 after every load and restart.
    std::array<float, kWeaponCount> last_mark_spawns{};
    // The root of the loaded map's objects, or none.
    Engine::ObjectRef<Engine::GameObject> map_obj;
    // The container's world position when the scene started.
    glm::vec3 defContainCampos{0};
    Engine::Coroutine corouUsingWeapon;
    int currentIndexMap = 0;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The tilted perspective view of the city with its bounds; loads the first city.
    void EnterGame();
    // The 2-D view again; city actors reset, the ground cleared and the map removed.
    void QuitGame();
    // Hides the city's outer walls (the planet mode shares the scene).
    void TurnOffBound();
    // The child "Bounds".
    void ShowBounds(bool on);

    // Loads city `_index` of the city table: the ground now, the objects kPlacementDelay game
    // seconds later (a newer load or leaving the mode cancels a pending placement). An index
    // outside the table is logged and changes nothing.
    void InitMap(int _index);
    // The restart broadcast's handler: the ground of the current city laid afresh.
    void ResetGame();

    // Removes a vertically squashed ball of ground (see CityGround::Carve); refreshes the
    // ground when `_isRefresh`. Returns the blocks removed.
    int DestroyAtPos(glm::vec3 _posDestroy, float _radius, float compressPivotY, bool _isRefresh = true);
    // The same with a ragged rim.
    int DestroyAtPosNoise(glm::vec3 _posDestroy, float _radius, float compressPivotY, bool _isRefresh = true);

    // The earthquake as a tap gives it, for a control bound in a scene: only while the
    // earthquake is selected and ready, and without its sound.
    void DirectUseWeapon();

    // The camera container (the main camera's parent), or none.
    Engine::Transform* CameraContainer() const;
    // Whether a placement is waiting.
    bool placementPending() const { return corouPlacement_.IsRunning(); }

private:
    Engine::Routine ieCheckUsingWeapon();
    // A tap at a screen point: the ray, the gate and the selected weapon.
    void TapAt(const glm::vec3& screenPoint);
    // The weapon's use at a hit point once its interval has passed.
    void UseWeapon(WeaponCitySmash weapon, const glm::vec3& hit, bool withSound);
    bool Ready(WeaponCitySmash weapon) const;
    void Stamp(WeaponCitySmash weapon);
    void SpawnWeapon(WeaponCitySmash weapon, const glm::vec3& hit);
    void EarthQuake(bool withSound);
    void ThunderStrike(const glm::vec3& hit);
    void ShowCooldown(WeaponCitySmash weapon);
    // What the lightning does to a building piece near the point it strikes.
    static BlastSweep::PieceRule ThunderPieceRule(const glm::vec3& hit);
    static void LetWeaponsMeetDebris();

    // The ground of the current city: clear, recipe, the map's cells, refresh.
    void RebuildGround();
    // Reads the ground file of `mapName` once per load; a bad file is logged and left out.
    void LoadGroundFile(const std::string& mapName);
    void PlaceObjects(int index);
    void StopPlacement();
    void ResetMarks();
    void KillContainerTweens();

    Engine::Coroutine corouPlacement_;
    GenerateMap::MapGroundData groundData_;
    std::vector<glm::ivec3> carveScratch_;
    std::array<bool, kWeaponCount> warnedNoTemplate_{};
    int quakeCounter_ = 9;
};

} // namespace CitySmash
