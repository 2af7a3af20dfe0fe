/*
 * Runs a sandbox box in which the finger places or erases pooled elements. One tool coroutine is
 * active at a time; it reads the finger once per frame, and choosing another tool stops it first.
 * Placing passes a bounds test, a test that the spot is free and a cap test before the pool is
 * asked for an object. The caps compare against counters that this code reads and zeroes but never
 * raises, so they hold only while the counters are kept current as elements come and go. The
 * bounds are copies of marker positions and must be read again after the markers move.
 */
#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Render/Camera.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/UISystem.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "MainGame/Scripts/Config/Tags.h"
#include "MainGame/Scripts/DotElement/DotElementCounter.h"
#include "MainGame/Scripts/DotElement/LianaElement.h"
#include "MainGame/Scripts/Manager/CanvasType.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Manager/MainCameraRig.h"
#include "MainGame/Scripts/Manager/PopupMgr.h"
#include "MainGame/Scripts/Manager/PrefabsMgr.h"
#include "MainGame/Scripts/UI/UIBoundary.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

using D = DotElementType;

namespace {

const glm::quat kIdentity{1, 0, 0, 0};

// Nearest integer, ties to even.
int Round(float v) { return static_cast<int>(std::nearbyint(v)); }

// A null box, a missing marker and a marker without children all give null, so ReadBounds needs a
// single test per side.
Engine::Transform* FirstChildOf(Engine::Transform* box, std::string_view marker) {
    Engine::Transform* m = box ? box->Find(marker) : nullptr;
    return m && m->childCount() > 0 ? m->GetChild(0) : nullptr;
}

// Stone is left out because SelectElement sends it to the exact brush instead.
bool IsBrushKind(D kind) {
    switch (kind) {
    case D::Water: case D::Fire: case D::Vapor: case D::GunPowder: case D::Acid: case D::Toxic: case D::Virus:
        return true;
    default:
        return false;
    }
}

// These kinds are placed once per press, not continuously while the finger is held.
bool IsTapKind(D kind) {
    switch (kind) {
    case D::Male: case D::Female: case D::Ladybug: case D::Bird: case D::SeedTree: case D::GoldFish:
    case D::SeedGrass: case D::FlowerSeed: case D::Bomb: case D::Dog: case D::Cat: case D::Chicken:
    case D::Dinosaur: case D::Shark: case D::PetFood: case D::LianaSeed: case D::Thunder: case D::Tiger:
        return true;
    default:
        return false;
    }
}

// Dot kinds share one total, cnt_dot_element, instead of a cap per kind. Stone belongs to them
// whether or not the config lists it.
bool IsDotKind(D kind) {
    if (kind == D::Stone) return true;
    for (D k : GameConfig::listDotElements()) {
        if (k == kind) return true;
    }
    return false;
}

} // namespace

void PsychicDustMgr::Awake() {
    instance = this;
    ReadBounds();
    // Counts as a warning just shown, so the first real one can appear only after the full delay.
    lastTimeShowWarningLimit = Engine::Time::time();
    for (const auto& [key, cap] : GameConfig::LIMIT_LIFEBOX_ELEMENT()) {
        (void)cap;
        // IsBelowCap reads the map with at(), which throws on a missing key, so each capped key
        // needs its entry from the start.
        dictCountElement[key] = 0;
    }
    hits_.reserve(64);
}

void PsychicDustMgr::OnDestroy() {
    // If a newer manager has already taken the pointer, destroying this one must leave it alone.
    if (instance == this) instance = nullptr;
}

void PsychicDustMgr::VisitFields(Engine::FieldVisitor& v) { v.Field("trContainBound", trContainBound); }

void PsychicDustMgr::ReadBounds() {
    Engine::Transform* l = FirstChildOf(trContainBound, "left");
    Engine::Transform* d = FirstChildOf(trContainBound, "down");
    Engine::Transform* r = FirstChildOf(trContainBound, "right");
    Engine::Transform* t = FirstChildOf(trContainBound, "top");
    // All four or nothing: with one marker missing the previous bounds stay whole instead of
    // mixing old and new sides.
    if (!l || !d || !r || !t) return;
    minBoundGrid = {l->position().x, d->position().y};
    maxBoundGrid = {r->position().x, t->position().y};
}

bool PsychicDustMgr::IsInside(glm::vec2 p) const {
    // The edges count as inside.
    return minBoundGrid.x <= p.x && p.x <= maxBoundGrid.x && minBoundGrid.y <= p.y && p.y <= maxBoundGrid.y;
}

// --- Tools ---

void PsychicDustMgr::SelectElement(DotElementType dotElementType) {
    // Without this the old tool would keep placing alongside the new one. A kind that fits none of
    // the branches below leaves no tool active.
    StopCoroutine(corouSpawnElement);
    corouSpawnElement.Reset();
    if (IsBrushKind(dotElementType)) {
        corouSpawnElement = StartCoroutine(ieSpawnElement(dotElementType));
    } else if (dotElementType == D::Stone) {
        corouSpawnElement = StartCoroutine(ieSpawnPlatform(dotElementType));
    } else if (IsTapKind(dotElementType)) {
        corouSpawnElement = StartCoroutine(ieSpawnSeed(dotElementType));
    }
}

void PsychicDustMgr::SelectEraser() {
    StopCoroutine(corouSpawnElement);
    corouSpawnElement = StartCoroutine(ieEraser());
}

bool PsychicDustMgr::CheckOverGameobject() const {
    const GameMgr* game = GameMgr::instance;
    // Without a GameMgr or its variables the game counts as unlocked.
    return game && game->generalVariables && game->generalVariables->isLockGameplay;
}

// A lock clears pressed and held but not the point. To the brush a locked finger therefore looks
// lifted, and when the lock ends it begins a new stroke. The eraser passes false and works through
// the lock.
PsychicDustMgr::Finger PsychicDustMgr::ReadFinger(bool useLock) const {
    Finger f;
    const bool lock = useLock && CheckOverGameobject();
    if (useFakeFinger) {
        f.pressed = fakeButtonDown && !lock;
        f.held = fakeButton && !lock;
        f.point = fakeMousePos;
        return f;
    }
    f.pressed = Engine::Input::GetMouseButtonDown(0) && !lock;
    f.held = Engine::Input::GetMouseButton(0) && !lock;
    Engine::Camera* camera = GameMgr::instance ? GameMgr::instance->mainCamera : nullptr;
    if (!camera) camera = Engine::Camera::main();
    if (camera) {
        const glm::vec3 s = Engine::Input::mousePosition();
        const glm::vec3 w = camera->ScreenToWorldPoint({s.x, s.y, 10.0f});
        f.point = {w.x, w.y};
    }
    return f;
}

bool PsychicDustMgr::IsBelowCap(DotElementType kind) const {
    const int* cap = GameConfig::LIMIT_LIFEBOX_ELEMENT().Find(kind);
    // A kind without a cap is never full. With a cap of 10, a count of 9 still passes and 10 does
    // not.
    if (!cap) return true;
    return dictCountElement.at(kind) < *cap;
}

bool PsychicDustMgr::IsBrushCapped(DotElementType kind) const {
    if (IsDotKind(kind)) return cnt_dot_element >= GameConfig::LIMIT_DOT_ELEMENT;
    return !IsBelowCap(kind);
}

void PsychicDustMgr::WarnAt(glm::vec2 point) {
    // Presses outside the box could not place anything anyway, so they raise no warning.
    if (IsInside(point)) ShowWarningLimit();
}

void PsychicDustMgr::ShowWarningLimit() {
    const double now = Engine::Time::time();
    // Callers may ask every frame while the finger is held. With a delay of 2 seconds, a warning
    // at 10.0 blocks others up to and including 12.0.
    if (now - lastTimeShowWarningLimit <= GameConfig::TIME_DELAY_SHOW_LIMIT_ELEMENT) return;
    lastTimeShowWarningLimit = now;
    if (GameMgr::instance && GameMgr::instance->popupMgr) {
        GameMgr::instance->popupMgr->ShowPopupText("Limit Element", CanvasType::CanvasPopupGeneral);
    }
}

bool PsychicDustMgr::IsFreePoint(glm::vec2 p, float length) const {
    // Stamp passes a length of 0.0001, tiny beside the default tile of 0.1, so this tests
    // practically just the point.
    return !Engine::Physics2D::Raycast(p, {1, 0}, length, LayermaskMgr::maskElement()).collider;
}

// A miss is remembered for the life of this manager. A call made before GameMgr has its prefab
// manager also marks the kind as missing, so ask only once that is set up.
const Engine::GameObject* PsychicDustMgr::TemplateOf(DotElementType kind) {
    const Engine::GameObject* prefab = nullptr;
    const int index = static_cast<int>(kind);
    // Keeps the bitset index below in range.
    if (index < 0 || index >= kKinds) return nullptr;
    if (missingLogged_[size_t(index)]) return nullptr;
    if (GameMgr::instance && GameMgr::instance->prefabMgr) {
        PrefabsMgr& prefabs = *GameMgr::instance->prefabMgr;
        // Dogs come from a list of variants; when it is empty the ordinary template is used.
        if (kind == D::Dog && !prefabs.listDogs.empty()) {
            prefab = prefabs.GetRandomDog().get();
        } else if (prefabs.dictElementPrefab.count(kind)) {
            prefab = prefabs.GetDotElementPrefab(kind).get();
        }
    }
    if (!prefab) {
        missingLogged_.set(size_t(index));
        Engine::Debug::LogWarning(std::string("PsychicDustMgr: no template for ") +
                                  std::string(EnumNames::ToString(kind)) + "; nothing is placed");
    }
    return prefab;
}

Engine::GameObject* PsychicDustMgr::SpawnElement(DotElementType kind, glm::vec2 at, const glm::quat& rot,
                                                 bool underManager) {
    const Engine::GameObject* prefab = TemplateOf(kind);
    if (!prefab) return nullptr;
    Engine::GameObject* go = SimplePool::Spawn(prefab, glm::vec3(at, 0), rot);
    if (go && underManager) go->transform()->SetParent(transform());
    return go;
}

// Tries a block of 2 x 2 cells that reaches left and down from the centre. With a tile of 0.1, the
// centre (5, 3) tries (0.4, 0.2), (0.4, 0.3), (0.5, 0.2) and (0.5, 0.3). A centre outside the box
// drops the whole block, while an outside or occupied cell drops only itself.
void PsychicDustMgr::Stamp(DotElementType kind, int cx, int cy, bool exact, bool perSpawnCap) {
    if (!IsInside({cx * sizeTile, cy * sizeTile})) return;
    for (int i = -1; i <= 0; ++i) {
        for (int j = -1; j <= 0; ++j) {
            const glm::vec2 c{(cx + i) * sizeTile, (cy + j) * sizeTile};
            if (!IsInside(c) || !IsFreePoint(c, 0.0001f)) continue;
            // Tested again before each element, so a block started one below the cap stops after
            // one, provided that spawning raises the count at once.
            if (perSpawnCap && !IsBelowCap(kind)) return;
            // Loose elements are scattered up to 0.1 around the tested cell; stone keeps to the
            // lattice.
            const glm::vec2 at = exact ? c : c + Engine::Random::InsideUnitCircle() * 0.1f;
            // The remaining cells would ask for the same template, so there is no point in going
            // on.
            if (!SpawnElement(kind, at, kIdentity, true)) return;
        }
    }
}

Engine::Routine PsychicDustMgr::ieSpawnElement(DotElementType kind) { return ieBrush(kind, false); }

Engine::Routine PsychicDustMgr::ieSpawnPlatform(DotElementType kind) { return ieBrush(kind, true); }

// Stamps along the path of the held finger. A frame's movement can span many tiles, so longer
// moves are filled in from the last point to avoid gaps.
Engine::Routine PsychicDustMgr::ieBrush(DotElementType kind, bool exact) {
    constexpr int brushSize = 1;
    glm::vec2 lastMousePos{0, 0};
    bool wasHeld = false;
    // Dot kinds are left out: their shared total is compared once per frame, not between elements.
    const bool perSpawn = !IsDotKind(kind) && GameConfig::LIMIT_LIFEBOX_ELEMENT().Contains(kind);
    for (;;) {
        const Finger f = ReadFinger(true);
        const bool capped = IsBrushCapped(kind);
        // A finger already down when the tool started, or when a lock lifted, starts a new
        // stroke where it is instead of joining the last point it was seen at.
        if (f.pressed || (f.held && !wasHeld)) {
            // Makes the distance below zero, so the first frame of a stroke stamps a single block.
            lastMousePos = f.point;
            if (capped) WarnAt(f.point);
        }
        if (f.held && !capped) {
            const glm::vec2 p = f.point;
            const float d = glm::length(p - lastMousePos);
            // A move of 0.35 with a tile of 0.1 gives n = 3.5 and k = 0 to 3, so blocks land 0,
            // 0.1, 0.2 and 0.3 along the way. The new point itself becomes the start of the next
            // stretch.
            if (d > sizeTile * brushSize) {
                const float n = d / sizeTile;
                for (int k = 0; k < n; ++k) {
                    const float t = std::clamp(k / n, 0.0f, 1.0f);
                    const glm::vec2 q = lastMousePos + t * (p - lastMousePos);
                    Stamp(kind, Round(q.x / sizeTile), Round(q.y / sizeTile), exact, perSpawn);
                }
            } else {
                // A finger held still comes here every frame and refills cells once they are free.
                // At most four elements follow the cap test above, so no test is made between
                // them.
                Stamp(kind, Round(p.x / sizeTile), Round(p.y / sizeTile), exact, false);
            }
            lastMousePos = p;
        } else if (f.held) {
            // Runs each frame while the brush is full; ShowWarningLimit does the spacing.
            WarnAt(f.point);
        }
        wasHeld = f.held;
        // Hands control back until the next frame; without it the endless loop would freeze the
        // game.
        co_await Engine::WaitForNextFrame{};
    }
}

Engine::Routine PsychicDustMgr::ieSpawnSeed(DotElementType kind) {
    for (;;) {
        const Finger f = ReadFinger(true);
        // A ray without direction serves as a point test. A press on an existing element is
        // ignored without a warning.
        if (f.pressed && IsInside(f.point) && !Engine::Physics2D::Raycast(f.point, {0, 0}, 0.001f,
                                                                          LayermaskMgr::maskElement()).collider) {
            bool allowed = true;
            if (kind == D::Male || kind == D::Female) {
                // Both kinds share one count. With a limit of 10, a count of 9 allows one more and
                // 10 refuses.
                allowed = cnt_human_element <= GameConfig::LIMIT_HUMAN_ELEMENT - 1;
            } else if (kind != D::Thunder) {
                // Thunder skips this and has no cap here. The others are looked up under their
                // counter key, which may differ from the kind.
                allowed = IsBelowCap(DotElementCounter::KeyOf(kind));
            }
            if (allowed) {
                SpawnElement(kind, f.point, kIdentity, true);
            } else {
                ShowWarningLimit();
            }
        }
        co_await Engine::WaitForNextFrame{};
    }
}

Engine::Routine PsychicDustMgr::ieEraser() {
    constexpr float radiusEraser = 0.2f;
    for (;;) {
        const Finger f = ReadFinger(false);
        if (f.held && IsInside(f.point)) {
            Engine::Physics2D::OverlapCircleAll(f.point, radiusEraser, LayermaskMgr::maskTriggerEraser(), hits_);
            // Emptied every frame: a liana is handled once per frame, not once per stroke, and no
            // pointer is used after the frame in which it was found.
            lianasErased_.clear();
            for (const Engine::Collider2DRef& hit : hits_) {
                // An object with several colliders can turn up more than once; the active test
                // below drops it if an earlier hit has already switched it off.
                Engine::GameObject* go = hit.gameObject();
                // The walls come from no pool: despawning them would destroy the box.
                if (!go || !go->activeInHierarchy() || go->CompareTag(Tags::Tag_Boundary)) continue;
                if (go->CompareTag(Tags::ElementTag_Liana)) {
                    // Once per liana: each of its tiles under the finger is a hit of its own.
                    auto* liana = go->GetComponent<LianaElement>();
                    if (!liana || std::find(lianasErased_.begin(), lianasErased_.end(), liana) != lianasErased_.end()) continue;
                    lianasErased_.push_back(liana);
                    // The liana gets the eraser's circle and is not despawned whole here.
                    liana->CheckClearFromPos(f.point, radiusEraser);
                    continue;
                }
                SimplePool::Despawn(go);
            }
        }
        co_await Engine::WaitForNextFrame{};
    }
}

// --- Mode ---

void PsychicDustMgr::ClearAll() {
    // The event goes first so that whatever departing elements change in the counters is
    // overwritten by the zeros below.
    if (GameMgr::instance && GameMgr::instance->gameEvents) GameMgr::instance->gameEvents->onDespawnAllElement.Invoke();
    cnt_dot_element = 0;
    cnt_human_element = 0;
    cnt_spark_element = 0;
    // The keys stay, because IsBelowCap expects to find them.
    for (auto& [key, count] : dictCountElement) count = 0;
    // These lists hold plain pointers to elements, which must not outlast the clearing.
    listBugs.clear();
    listGoldfishs.clear();
    listPetFoods.clear();
}

void PsychicDustMgr::EnterGamelay() {
    if (trContainBound) trContainBound->gameObject()->SetActive(true);
    // GameMgr::instance must exist by now; unlike elsewhere it is not tested.
    MainCameraRig::ResetToOrthographic(GameMgr::instance->mainCamera);
}

void PsychicDustMgr::BackToHome() {
    // Stopped before the clearing, so that no tool can put new elements into the emptied box.
    StopAllCoroutines();
    corouSpawnElement.Reset();
    if (trContainBound) trContainBound->gameObject()->SetActive(false);
    ClearAll();
}

void PsychicDustMgr::ResizeRangePlay(glm::vec2 anchorPosFloor) {
    Engine::Camera* camera = GameMgr::instance ? GameMgr::instance->mainCamera : nullptr;
    if (!camera || !trContainBound) return;
    // The anchors are read from the UI: lay it out first, or a screen shown this frame still has
    // the rectangles of before (a play area 100 units wide before its first drawing).
    Engine::UISystem::UpdateLayout();
    auto toWorld = [camera](glm::vec3 screen) {
        glm::vec3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 10.0f});
        // The box lies in the plane z = 0, whatever depth the camera conversion used.
        w.z = 0;
        return w;
    };
    // Only the floor and the two sides move; the top marker keeps its place.
    if (Engine::Transform* down = trContainBound->Find("down")) down->SetPosition(toWorld(glm::vec3(anchorPosFloor, 0)));
    if (UIBoundary* boundary = GameMgr::instance->uIBoundary) {
        for (const char* side : {"left", "right"}) {
            Engine::Transform* ui = boundary->transform()->Find(side);
            Engine::Transform* marker = trContainBound->Find(side);
            if (ui && marker) marker->SetPosition(toWorld(ui->position()));
        }
    }
    // Comes last because the bounds are taken from the markers' children, which move along with
    // them.
    ReadBounds();
}
