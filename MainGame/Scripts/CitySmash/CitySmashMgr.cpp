/*
 * Runs the city mode from entry to exit: ground, placed objects, camera pose and weapon use.
 * EnterGame sets up physics and view, loads city 0 through InitMap and starts the input loop;
 * InitMap lays the ground at once and leaves the objects to a delayed PlaceObjects. A tap passes
 * through TapAt and UseWeapon to a spawned template, the quake or the lightning. The restart
 * broadcast joins loading and quitting to the ground, since ResetGame listens to it from Start to
 * OnDestroy. currentIndexMap and groundData_ must describe the same city whenever RebuildGround
 * runs.
 */
#include "MainGame/Scripts/CitySmash/CitySmashMgr.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Effects/LightningBoltPrefabScriptBase.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/LayerMask.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Terrain/BlockTerrain.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/CitySmash/BaseWeaponController.h"
#include "MainGame/Scripts/CitySmash/CityGround.h"
#include "MainGame/Scripts/CitySmash/GroupFractionController.h"
#include "MainGame/Scripts/CitySmash/WeaponDispatch.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "MainGame/Scripts/Config/Tags.h"
#include "MainGame/Scripts/Manager/AudioMgr.h"
#include "MainGame/Scripts/Manager/GameDataMgr.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Manager/MainCameraRig.h"
#include "MainGame/Scripts/Manager/PrefabName.h"
#include "MainGame/Scripts/Manager/PrefabsMgr.h"
#include "MainGame/Scripts/Manager/SceneMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/UIGameplayCitySmash.h"
#include "MainGame/Scripts/Utils/CityMapFile.h"
#include "MainGame/Scripts/Utils/SimplePool.h"
#include "MainGame/Scripts/Utils/UltilsFuntion.h"

namespace CitySmash {

namespace {

// Gives null for a missing manager or an index outside the table, so callers need a single test.
// The pointer refers into the table itself and must not outlive a change to its rows.
const GameDataMgr::DataCity* CityRow(int index) {
    if (!GameMgr::instance || !GameMgr::instance->gameDataMgr) return nullptr;
    const auto& rows = GameMgr::instance->gameDataMgr->dataCitys;
    if (index < 0 || index >= int(rows.size())) return nullptr;
    return &rows[size_t(index)];
}

GameEvents* Events() { return GameMgr::instance ? GameMgr::instance->gameEvents.get() : nullptr; }

// Raises the event only when it has listeners. Once Start has run, this manager is one of them, so
// a call here also runs ResetGame.
void RaiseRestart() {
    if (GameEvents* e = Events(); e && e->onRestartCityDestroy.Count() > 0) e->onRestartCityDestroy();
}

void PlaySound(const char* path) {
    if (GameMgr::instance && GameMgr::instance->audioMgr) GameMgr::instance->audioMgr->PlaySound(path, true);
}

} // namespace

void CitySmashMgr::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("maincam", maincam);
    v.Field("voxelmap", voxelmap);
    v.Field("thunderWeapon", thunderWeapon);
    v.Field("minRangeCarMove", minRangeCarMove);
    v.Field("maxRangeCarMove", maxRangeCarMove);
}

void CitySmashMgr::Awake() { instance = this; }

void CitySmashMgr::Start() {
    instance = this;
    Engine::Time::SetTargetFrameRate(120);
    if (GameMgr::instance && GameMgr::instance->sceneMgr && GameMgr::instance->sceneMgr->callbackLoadSceneDone) {
        GameMgr::instance->sceneMgr->callbackLoadSceneDone();
    }
    // Taken once, before any shake can move the container: InitMap and the quake's end both put it
    // back to this position.
    if (Engine::Transform* c = CameraContainer()) defContainCampos = c->position();
    if (GameEvents* e = Events()) e->onRestartCityDestroy.Add(this, &CitySmashMgr::ResetGame);
}

void CitySmashMgr::OnDestroy() {
    // The waiting placement runs on GameMgr and its callback holds this object, so it has to be
    // cancelled before the object goes.
    StopPlacement();
    if (GameEvents* e = Events()) e->onRestartCityDestroy.Remove(this, &CitySmashMgr::ResetGame);
    // Another manager's Awake may have taken the slot already; only the current holder empties it.
    if (instance == this) instance = nullptr;
}

Engine::Transform* CitySmashMgr::CameraContainer() const {
    return maincam ? maincam->transform()->parent() : nullptr;
}

void CitySmashMgr::ShowBounds(bool on) {
    if (Engine::Transform* b = transform()->Find("Bounds")) b->gameObject()->SetActive(on);
}

void CitySmashMgr::TurnOffBound() { ShowBounds(false); }

// ---------------------------------------------------------------- entering and leaving

void CitySmashMgr::EnterGame() {
    GameMgr* mgr = GameMgr::instance;
    // Zeroed before the first load. Fires still alight may be disabled later, and they lower the
    // count only while it is above 0.
    mgr->generalVariables->cntFireEffectInScene = 0;
    ShowBounds(true);
    Engine::Physics::SetGravity({0, -9.81f, 0});
    LetWeaponsMeetDebris();
    // A scene without its own camera setting falls back on the main camera for the view; TapAt has
    // no such fallback and ignores taps then.
    Engine::Camera* cam = maincam ? maincam : mgr->mainCamera;
    MainCameraRig::SetPerspective(cam, {0, -10, -130}, 45);
    MainCameraRig::TiltGrandparent(cam, 56);
    if (mgr->sandboxObject) mgr->sandboxObject->SetActive(false);
    InitMap(0);
    // Entering twice must not leave two input loops running, or one press would be handled twice
    // in the same frame.
    if (corouUsingWeapon) StopCoroutine(corouUsingWeapon);
    corouUsingWeapon = StartCoroutine(ieCheckUsingWeapon());
}

void CitySmashMgr::LetWeaponsMeetDebris() {
    // The planet's weapons pass through its debris and that setting outlives the mode; here the
    // towers' pieces are debris and must stop rockets and bullets.
    const int debris = Engine::LayerMask::NameToLayer(LayermaskMgr::Layer_Debris);
    for (std::string_view name : {LayermaskMgr::Layer_Weapon, LayermaskMgr::Layer_Bullet}) {
        // A layer name that is not defined gives a negative number, which the test below keeps out
        // of the physics calls.
        const int layer = Engine::LayerMask::NameToLayer(name);
        // Only a changed pair re-files the colliders.
        if (debris >= 0 && layer >= 0 && Engine::Physics::GetIgnoreLayerCollision(debris, layer)) {
            Engine::Physics::IgnoreLayerCollision(debris, layer, false);
        }
    }
}

void CitySmashMgr::QuitGame() {
    GameMgr* mgr = GameMgr::instance;
    MainCameraRig::ResetToOrthographic(mgr->mainCamera);
    if (mgr->sandboxObject) mgr->sandboxObject->SetActive(false);
    // A placement still waiting would put a city over the home screen.
    StopPlacement();
    // Raised while the map still exists, so that building pieces can hand their fires back to the
    // pool before they are destroyed with it.
    RaiseRestart();
    // Has to follow the broadcast: ResetGame answers it by laying the ground again, which would
    // otherwise stay behind after leaving.
    if (voxelmap) voxelmap->Clear();
    ShowBounds(false);
    if (Engine::GameObject* m = map_obj.Get()) Engine::Object::Destroy(m);
    map_obj.Reset();
    if (corouUsingWeapon) StopCoroutine(corouUsingWeapon);
    corouUsingWeapon.Reset();
}

// ---------------------------------------------------------------- loading

void CitySmashMgr::InitMap(int _index) {
    const GameDataMgr::DataCity* row = CityRow(_index);
    if (!row) {
        Engine::Debug::LogError("CitySmashMgr: no city " + std::to_string(_index) + " in the city table; nothing loaded");
        return;
    }
    // Set only once the row is known to exist, and before the rebuild, which looks up the city by
    // this index.
    currentIndexMap = _index;
    if (GameMgr::instance && GameMgr::instance->generalVariables) {
        GameMgr::instance->generalVariables->currentMapType = row->mapType;
    }
    // Fills groundData_ for the new city; RebuildGround below and every later restart lay the
    // ground from it without reading the file again.
    LoadGroundFile(row->mapName);
    if (voxelmap) {
        // Layer and tag are in place before RebuildGround refreshes the terrain. TapAt's ray looks
        // for ground by layer mask.
        voxelmap->chunkLayer = Engine::LayerMask::NameToLayer(LayermaskMgr::Layer_Ground);
        voxelmap->chunkTag = std::string(Tags::Ground);
    }
    RebuildGround();
    ResetMarks();
    // A shake still running would move the container again after the next line puts it at rest, so
    // the tweens end first.
    KillContainerTweens();
    if (Engine::Transform* c = CameraContainer()) c->SetPosition(defContainCampos);
    Engine::RenderSettings::SetAmbientLight(GameConfig::ColorDefaultEnvironment);
    if (Engine::GameObject* m = map_obj.Get()) Engine::Object::Destroy(m);
    map_obj.Reset();
    // Comes after the index and the ground data have changed: ResetGame then lays the new city's
    // ground and not the old one's.
    RaiseRestart();
    // Drops the placement of an earlier load. Two loads within the half second thus place only the
    // later city's objects.
    StopPlacement();
    const int index = _index;
    // The index is captured by value, so the placement keeps to the city it was asked for. The
    // wait runs on GameMgr, which is why StopPlacement stops it there.
    corouPlacement_ = GameMgr::instance->DelayActionUseCoroutine(kPlacementDelay, [this, index] { PlaceObjects(index); });
}

void CitySmashMgr::ResetGame() {
    ResetMarks();
    KillContainerTweens();
    RebuildGround();
    Engine::RenderSettings::SetAmbientLight(GameConfig::ColorDefaultEnvironment);
}

void CitySmashMgr::LoadGroundFile(const std::string& mapName) {
    // Emptied before reading, so that a missing file leaves no cells of the previous city to be
    // laid over the new one.
    groundData_.dataMaps.clear();
    const std::string path = "MapDataGround/" + mapName;
    const std::string text = UltilsFuntion::LoadTextFile(path);
    if (text.empty()) {
        Engine::Debug::LogError("CitySmashMgr: ground map \"" + path + "\" is missing or empty; the ground recipe alone is laid");
        return;
    }
    std::string error;
    if (!CityMapFile::ReadGround(text, groundData_, error)) {
        Engine::Debug::LogError("CitySmashMgr: " + path + ": " + error + "; the ground recipe alone is laid");
    }
}

// Clears first, even when the city has no row, which leaves the ground empty. The map's cells go
// on after the recipe so that they can change what it laid, and a single refresh at the end covers
// both.
void CitySmashMgr::RebuildGround() {
    if (!voxelmap) return;
    voxelmap->Clear();
    const GameDataMgr::DataCity* row = CityRow(currentIndexMap);
    if (!row) return;
    CityGround::LayRecipe(*voxelmap, row->mapType);
    CityGround::ApplyMap(*voxelmap, groundData_);
    voxelmap->Refresh();
}

void CitySmashMgr::StopPlacement() {
    // The coroutine was started on GameMgr, so that object has to stop it. The handle is reset
    // even when the manager is already gone.
    if (corouPlacement_ && GameMgr::instance) GameMgr::instance->StopCoroutine(corouPlacement_);
    corouPlacement_.Reset();
}

void CitySmashMgr::PlaceObjects(int index) {
    // The wait is over and this call is its last act, so the handle is dropped before any work.
    corouPlacement_.Reset();
    // Built inactive and switched on once every copy sits at its pose and scale, so that the
    // copies' creation steps see where they are.
    Engine::GameObject* root = Engine::GameObject::Create("Map");
    root->SetActive(false);
    map_obj = Engine::ObjectRef<Engine::GameObject>(root);
    const GameDataMgr::DataCity* row = CityRow(index);
    if (row) {
        const std::string path = "MapDataObject/" + row->mapName;
        const std::string text = UltilsFuntion::LoadTextFile(path);
        GenerateMap::MapObjectData data;
        std::vector<CityMapFile::BadElement> bad;
        std::string error;
        if (text.empty()) {
            Engine::Debug::LogError("CitySmashMgr: object map \"" + path + "\" is missing or empty; the map stays empty");
        } else if (!CityMapFile::ReadObjects(text, data, bad, error)) {
            Engine::Debug::LogError("CitySmashMgr: " + path + ": " + error + "; the map stays empty");
        }
        // Elements the reader rejected are logged one by one, while the good ones in the same file
        // are still placed.
        for (const auto& b : bad) {
            Engine::Debug::LogError("CitySmashMgr: " + path + ": element " + std::to_string(b.index) + " (\"" +
                                    b.prefabName + "\"): " + b.message + "; left out");
        }
        PrefabsMgr* prefabs = GameMgr::instance->prefabMgr.get();
        for (size_t i = 0; i < data.elements.size(); ++i) {
            const auto& e = data.elements[i];
            // Blanks around the name are cut without copying it: "  Name " is looked up as "Name".
            // The view points into the element's string, which lives as long as data does.
            std::string_view trimmed = e.prefabName;
            while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front()))) trimmed.remove_prefix(1);
            while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back()))) trimmed.remove_suffix(1);
            const auto name = EnumNames::Parse<PrefabName>(trimmed, true);
            // Points at the shared pointer GetPrefab returns by reference, so no copy of it is
            // made for each element.
            const std::shared_ptr<Engine::GameObject>* tmpl = nullptr;
            std::string why;
            if (!name) {
                why = "not a template name";
            } else {
                // A template that throws while being fetched costs only its own element; the
                // reason is logged below and the loop goes on.
                try {
                    tmpl = &prefabs->GetPrefab(*name);
                    if (!*tmpl) why = "its template did not load";
                } catch (const std::exception& ex) {
                    why = ex.what();
                }
            }
            // An empty reason means that the name was parsed and the template is there, so tmpl
            // can be used below without another test.
            if (!why.empty()) {
                Engine::Debug::LogError("CitySmashMgr: " + path + ": element " + std::to_string(i) + " (\"" + e.prefabName +
                                        "\"): " + why + "; left out");
                continue;
            }
            Engine::GameObject* copy =
                Engine::Object::Instantiate(tmpl->get(), e.pos, Engine::Transform::FromEuler(e.rot), root->transform());
            // Instantiate takes only position and rotation, so the scale is set here, while the
            // root is still inactive.
            if (copy) copy->transform()->SetLocalScale(e.scale);
        }
    }
    // Reached on failures too: a missing file or row still leaves an active, empty "Map" object,
    // which map_obj tracks and the next load removes.
    root->SetActive(true);
}

// Lies far enough in the past to make weapons ready at once: at game time 0 the difference is 1000
// seconds, more than any interval shorter than that.
void CitySmashMgr::ResetMarks() { last_mark_spawns.fill(-1000.0f); }

void CitySmashMgr::KillContainerTweens() {
    if (Engine::Transform* c = CameraContainer()) Engine::Tweens::Kill(c, false);
}

// ---------------------------------------------------------------- carving

int CitySmashMgr::DestroyAtPos(glm::vec3 _posDestroy, float _radius, float compressPivotY, bool _isRefresh) {
    // Without a terrain nothing is removed and 0 is returned. A caller that passes false for
    // `_isRefresh` can carve several times and pay for one refresh, but has to see to that refresh
    // itself.
    if (!voxelmap) return 0;
    // The scratch list is a member so that its memory can serve one carve after another.
    const int removed = CityGround::Carve(*voxelmap, _posDestroy, _radius, compressPivotY, carveScratch_);
    if (_isRefresh) voxelmap->Refresh();
    return removed;
}

int CitySmashMgr::DestroyAtPosNoise(glm::vec3 _posDestroy, float _radius, float compressPivotY, bool _isRefresh) {
    if (!voxelmap) return 0;
    // Draws on the engine's shared random source, so each ragged carve also advances the sequence
    // that other users of it see.
    const int removed = CityGround::CarveRagged(*voxelmap, _posDestroy, _radius, compressPivotY, Engine::Random::Source());
    if (_isRefresh) voxelmap->Refresh();
    return removed;
}

// ---------------------------------------------------------------- weapons

Engine::Routine CitySmashMgr::ieCheckUsingWeapon() {
    // Looks once a frame for a fresh press; holding the button does not repeat the shot. The loop
    // has no exit of its own and ends when the coroutine is stopped.
    for (;;) {
        if (Engine::Input::GetMouseButtonDown(0)) TapAt(Engine::Input::mousePosition());
        co_await Engine::WaitForNextFrame{};
    }
}

void CitySmashMgr::TapAt(const glm::vec3& screenPoint) {
    if (!maincam) return;
    Engine::RaycastHit hit;
    // Only debris and ground within the ray's reach count as targets. A tap that meets neither
    // uses no weapon and starts no cooldown.
    if (!Engine::Physics::Raycast(maincam->ScreenPointToRay(screenPoint), hit, kTapRayLength,
                                  LayermaskMgr::maskDebrisAndGround())) {
        return;
    }
    if (!UltilsFuntion::isClickOverUI()) return;
    UseWeapon(GameMgr::instance->generalVariables->weaponCitySmashSelected, hit.point, true);
}

// A weapon without an interval or with a value outside the mark array is never ready, which also
// guards the unchecked index in Stamp. The comparison is strict: with an interval of 2 and a last
// use at 10, time 12 is still too early and 12.1 is ready.
bool CitySmashMgr::Ready(WeaponCitySmash weapon) const {
    const auto& intervals = GameConfig::IntervalSpawnWeaponCitySmash();
    const float* interval = intervals.Find(weapon);
    const int i = int(weapon);
    if (!interval || i < 0 || i >= kWeaponCount) return false;
    return Engine::Time::time() - double(last_mark_spawns[size_t(i)]) > double(*interval);
}

void CitySmashMgr::Stamp(WeaponCitySmash weapon) { last_mark_spawns[size_t(weapon)] = float(Engine::Time::time()); }

void CitySmashMgr::UseWeapon(WeaponCitySmash weapon, const glm::vec3& hit, bool withSound) {
    const WeaponDispatch::Row* row = WeaponDispatch::Find(weapon);
    // The gate for every kind of weapon; a tap during the cooldown ends here without sound or
    // effect.
    if (!row || !Ready(weapon)) return;
    switch (row->kind) {
        case WeaponDispatch::Kind::Template:
            // Not stamped here: SpawnWeapon stamps once it has found the template, so a weapon
            // without one does not lose its interval.
            SpawnWeapon(weapon, hit);
            break;
        case WeaponDispatch::Kind::EarthQuake:
            Stamp(weapon);
            EarthQuake(withSound);
            break;
        case WeaponDispatch::Kind::Thunder:
            Stamp(weapon);
            ThunderStrike(hit);
            break;
    }
}

// Goes straight to the quake without a hit point, but shares the same mark as a tap, so the two
// cannot be used in quick succession to get two quakes.
void CitySmashMgr::DirectUseWeapon() {
    if (GameMgr::instance->generalVariables->weaponCitySmashSelected != WeaponCitySmash::EarthQuake) return;
    if (!Ready(WeaponCitySmash::EarthQuake)) return;
    Stamp(WeaponCitySmash::EarthQuake);
    EarthQuake(false);
}

void CitySmashMgr::SpawnWeapon(WeaponCitySmash weapon, const glm::vec3& hit) {
    const std::shared_ptr<Engine::GameObject>& tmpl = GameMgr::instance->prefabMgr->GetWeaponCitySmash(weapon);
    if (!tmpl) {
        // The weapon stays ready: nothing was used.
        bool& warned = warnedNoTemplate_[size_t(weapon)];
        if (!warned) {
            warned = true;
            Engine::Debug::LogError(std::string("CitySmashMgr: the weapon ") + std::string(EnumNames::ToString(weapon)) +
                                    " has no template; the tap does nothing");
        }
        return;
    }
    Stamp(weapon);
    // The rule gets the hit point, the camera's position and the random source, and the weapon
    // starts at the pose it returns, not necessarily at the hit.
    const WeaponDispatch::Pose pose =
        WeaponDispatch::SpawnRule(weapon, hit, maincam->transform()->position(), Engine::Random::Source());
    Engine::GameObject* spawned = SimplePool::Spawn(tmpl, pose.position, pose.rotation);
    // This method is reached only from UseWeapon, which has already found a row for the weapon,
    // hence no null test on it.
    const WeaponDispatch::Row* row = WeaponDispatch::Find(weapon);
    if (spawned && row->hasStartCall) {
        // Told of its target only after spawning, since the spawn itself carries just the pose.
        if (auto* w = spawned->GetComponent<BaseWeaponController>()) w->StartAt(hit);
    }
    ShowCooldown(weapon);
}

void CitySmashMgr::EarthQuake(bool withSound) {
    Engine::Transform* container = CameraContainer();
    if (container) {
        // Spaces out the quake event. Nine updates count it from 9 down to 0 and return; the tenth
        // makes it -1, sets it back to 9 and raises the event, so pieces are shaken on every tenth
        // tween update.
        quakeCounter_ = 9;
        // Copied into the completion callback, so that the container ends exactly at its rest
        // position whatever offset the shake left.
        const glm::vec3 rest = defContainCampos;
        Engine::Tweens::ShakePosition(container, 6, glm::vec3(0.3f), 33, 90, false, false,
                                      Engine::ShakeRandomnessMode::Full)
            ->SetEase(Engine::Ease::InBack)
            ->OnUpdate([this] {
                if (--quakeCounter_ >= 0) return;
                quakeCounter_ = 9;
                if (GameEvents* e = Events(); e && e->onEarthQuake.Count() > 0) e->onEarthQuake(25);
            })
            ->OnComplete([container, rest] { container->SetPosition(rest); });
    }
    // The overlay and the sound do not depend on the camera: without a container there is no shake
    // and no quake event, yet the cooldown still shows.
    ShowCooldown(WeaponCitySmash::EarthQuake);
    if (withSound) PlaySound("Sounds/earthquake");
}

void CitySmashMgr::ThunderStrike(const glm::vec3& hit) {
    // The bolt runs vertically, between height 90 over the hit and the hit itself.
    if (thunderWeapon) thunderWeapon->ActiveLightningInTime(0.1f, {hit.x, 90, hit.z}, hit);
    if (const auto& effect = GameMgr::instance->prefabMgr->GetPrefab(PrefabName::EffectThunderStrike)) {
        SimplePool::Spawn(effect, hit, glm::quat(1, 0, 0, 0));
    }
    ShowCooldown(WeaponCitySmash::Thunder);
    PlaySound("Sounds/thunderStrike");
    // The ground is carved with radius 5, the sweep below reaches only 2, so the crater is wider
    // than the circle in which objects are struck.
    DestroyAtPos(hit, 5, 0.7f, true);
    BlastSweep::Row row = BlastSweep::Row::Uniform(ThunderPieceRule(hit), {420, 2, 0.5f, Engine::ForceMode::Force});
    // Switched off for this blast alone; the row is a local copy made for this strike.
    row.pushCube = false;
    BlastSweep::Run(hit, 2, row, Engine::Random::Source());
}

BlastSweep::PieceRule CitySmashMgr::ThunderPieceRule(const glm::vec3& hit) {
    return [hit](Engine::GameObject& object, Engine::Collider&, float distance) {
        auto* piece = object.GetComponent<GroupFractionController>();
        if (!piece) return false;
        // Set before the damage, because a break caused by the next line reads it to decide which
        // fragments catch fire.
        piece->percentFiring = 9;
        // Loses 10 per unit of distance: a piece 1.5 away takes 420 - 15 = 405.
        piece->ExplosionDamage(420 - 10 * distance, 2, hit);
        return true;
    };
}

void CitySmashMgr::ShowCooldown(WeaponCitySmash weapon) {
    // A missing gameplay screen only means that no overlay is shown; the cooldown itself rests on
    // the marks.
    if (UIGameplayCitySmash* ui = GameMgr::instance->uiMgr->uiGameplayCitySmash) ui->StartCountdownOverlayWeapon(weapon);
}

} // namespace CitySmash
