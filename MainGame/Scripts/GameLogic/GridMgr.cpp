/*
 * Keeps a grid of cells, its texture and its object sprites in step, and turns pointer input into
 * edits of that grid. The play area is measured first and fixes the size of the board, the texture
 * and the quad; after that each LateUpdate runs a pass unless paused, moves the sprites, recolours
 * the pixels and uploads them. Choosing an element replaces the running tool coroutine, which
 * reads the pointer and writes cells through tools_. The home demo drives those same tools by
 * setting fake pointer fields, and runs on GameMgr so that a tool change does not stop it.
 */
#include "MainGame/Scripts/GameLogic/GridMgr.h"

#include <algorithm>
#include <deque>

#include <glm/gtc/quaternion.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/Input.h"
#include "Engine/Jobs/JobSystem.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/QuadRenderer.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/RectTransform.h"
#include "LibAdsTracking/Scripts/Tracking/AnalyticsLogMgr.h"
#include "MainGame/Scripts/GameLogic/Grid/DesignerPalettes.h"
#include "MainGame/Scripts/GameLogic/GridToolTable.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "MainGame/Scripts/Manager/MainCameraRig.h"
#include "MainGame/Scripts/Manager/PrefsMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/UIBoundary.h"
#include "MainGame/Scripts/UI/UIGameplay.h"
#include "MainGame/Scripts/Utils/ElementTypeNames.h"
#include "MainGame/Scripts/Utils/SimplePool.h"
#include "MainGame/Scripts/Utils/UltilsFuntion.h"

namespace {

using ET = ElementType;

struct PrefabPath {
    ET kind;
    const char* path;
};
// Awake loads one template per row, and AttachSprite refuses a kind that has none, so a new slot
// object needs a row here.
constexpr PrefabPath kPrefabPaths[] = {
    {ET::bomb, "Elements/BombPrefab"},
    {ET::meteor, "Elements/MeteorPrefab"},
    {ET::nuclearBomb, "Elements/NuclearBombPrefab"},
};

// Prefers the game manager's camera and falls back to the engine's main one. The result can be
// null, so callers check it.
Engine::Camera* BoardCamera()
{
    if (GameMgr::instance && GameMgr::instance->mainCamera) {
        return GameMgr::instance->mainCamera;
    }
    return Engine::Camera::main();
}

// Null while there is no GameMgr, which can happen during start-up or teardown; callers test for
// it.
GameEvents* Events()
{
    return GameMgr::instance ? GameMgr::instance->gameEvents.get() : nullptr;
}

GeneralVariables* Variables()
{
    return GameMgr::instance ? GameMgr::instance->generalVariables.get() : nullptr;
}

} // namespace

// The upper bound is exclusive, as the parameter name says: Range(0, 2) gives 0 or 1.
int32_t SharedBoardRandom::Range(int32_t minInclusive, int32_t maxExclusive)
{
    return Engine::Random::Range(minInclusive, maxExclusive);
}

// The tools edit this same board_, and both are handed the one random_ source.
GridMgr::GridMgr() : board_(random_), tools_(board_, random_) {}

GridMgr::~GridMgr()
{
    // Clears the pointer only if it still names this object, so a newer GridMgr that registered
    // itself in Awake is not unregistered by the old one's end.
    if (instance == this) {
        instance = nullptr;
    }
}

void GridMgr::VisitFields(Engine::FieldVisitor& v)
{
    Behaviour::VisitFields(v);
    // Both references may stay unset: EnsureQuad builds a quad when targetRender is null, and
    // MeasurePlayArea uses the UI boundary when there are no markers.
    v.Field("targetRender", targetRender);
    v.Field("trContainBonndary", trContainBonndary);
}

void GridMgr::Awake()
{
    instance = this;
    Engine::Time::SetTargetFrameRate(kFrameRate);
    Engine::Screen::SetSleepTimeout(Engine::Screen::kNeverSleep);
    Engine::Input::SetGyroEnabled(false);

    std::string error;
    created_ = board_.Create(DefaultDesignerPalettes(), error);
    // A failed creation is logged and leaves the component alive; InitMatrix, ResizeMatrix and
    // LateUpdate test created_ and do nothing from then on.
    if (!created_) {
        Engine::Debug::LogError("GridMgr: " + error);
    }
    for (const PrefabPath& prefab : kPrefabPaths) {
        // A missing template costs only a warning. The kind stays out of the dictionary, and the
        // lookup in AttachSprite then fails for it.
        if (auto object = Engine::Resources::Load<Engine::GameObject>(prefab.path)) {
            dictPrefabElements[prefab.kind] = object;
        } else {
            Engine::Debug::LogWarning(std::string("GridMgr: no template ") + prefab.path);
        }
    }
}

void GridMgr::Start()
{
    AddEvents();
    InitMatrix();
    brushSize = PrefsMgr::BrushSize();
    eraserSize = PrefsMgr::EraserSize();
}

void GridMgr::OnDestroy()
{
    RemoveEvents();
    // The demo coroutine was started on GameMgr and holds a raw pointer to this object, so it
    // would outlive the object and use it after destruction unless stopped here.
    if (corouAutoplay && GameMgr::instance) {
        GameMgr::instance->StopCoroutine(corouAutoplay);
    }
    if (instance == this) {
        instance = nullptr;
    }
}

void GridMgr::AddEvents()
{
    GameEvents* events = Events();
    // The flag makes a repeated call harmless: each handler is subscribed once, and RemoveEvents
    // has exactly one subscription to undo.
    if (!events || eventsAdded_) {
        return;
    }
    events->onPauseGame.Add(this, &GridMgr::OnPauseGame);
    events->onResumeGame.Add(this, &GridMgr::OnResumeGame);
    events->onPumpChange.Add(this, &GridMgr::OnPumpChange);
    events->onBrushSizeChange.Add(this, &GridMgr::OnBrushSizeChange);
    events->onEraserSizeChange.Add(this, &GridMgr::OnEraserSizeChange);
    eventsAdded_ = true;
}

void GridMgr::RemoveEvents()
{
    GameEvents* events = Events();
    if (!events || !eventsAdded_) {
        return;
    }
    events->onPauseGame.Remove(this, &GridMgr::OnPauseGame);
    events->onResumeGame.Remove(this, &GridMgr::OnResumeGame);
    events->onPumpChange.Remove(this, &GridMgr::OnPumpChange);
    events->onBrushSizeChange.Remove(this, &GridMgr::OnBrushSizeChange);
    events->onEraserSizeChange.Remove(this, &GridMgr::OnEraserSizeChange);
    eventsAdded_ = false;
}

// --- The board ---

bool GridMgr::MeasurePlayArea(PlayArea& area) const
{
    // Without a camera the method returns false and leaves area untouched; in the other cases all
    // five values are written at the end.
    Engine::Camera* camera = BoardCamera();
    if (!camera) {
        return false;
    }
    auto toWorld = [camera](glm::vec2 screen) {
        // PointerCell passes the same depth of 10, so the measured board and the pointer are
        // projected onto the same plane.
        const glm::vec3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 10.0f});
        return glm::vec2(w.x, w.y);
    };
    glm::vec2 centre, left, right, top, bottom;
    // The markers are read by child order: centre, left, right, top, bottom. Reordering them in
    // the scene changes the area, and further children are ignored.
    if (trContainBonndary && trContainBonndary->childCount() >= 5) {
        auto marker = [this](int i) {
            const glm::vec3 p = trContainBonndary->GetChild(i)->position();
            return glm::vec2(p.x, p.y);
        };
        centre = marker(0);
        left = marker(1);
        right = marker(2);
        top = marker(3);
        bottom = marker(4);
    } else {
        // The play area is the UI boundary's rectangle (a canvas's world units are pixels).
        glm::vec2 lo{0, 0};
        // The full screen is the fallback when there is no boundary or it has no RectTransform.
        glm::vec2 hi{static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height())};
        UIBoundary* boundary = GameMgr::instance ? GameMgr::instance->uIBoundary : nullptr;
        if (auto* rt = boundary ? boundary->GetComponent<Engine::RectTransform>() : nullptr) {
            // The canvas may not have been laid out yet (it is shown in this very frame).
            if (auto* canvas = boundary->gameObject()->GetComponentInParent<Engine::Canvas>()) {
                // The scaler and the screen fit act on the root canvas, so a nested canvas is
                // followed upwards until the root is reached.
                Engine::Canvas* root = canvas;
                while (!root->isRootCanvas()) {
                    root = root->transform()->parent()->gameObject()->GetComponentInParent<Engine::Canvas>();
                }
                if (auto* scaler = root->GetComponent<Engine::CanvasScaler>()) {
                    scaler->Apply();
                }
                root->FitToScreen();
            }
            glm::vec3 corners[4];
            rt->GetWorldCorners(corners);
            // Opposite corners are enough for an upright rectangle: index 0 serves as the minimum
            // and index 2 as the maximum.
            lo = {corners[0].x, corners[0].y};
            hi = {corners[2].x, corners[2].y};
        }
        // For a full screen of 1080 by 1920 the centre is (540, 960), left is (0, 960) and top is
        // (540, 1920).
        centre = (lo + hi) * 0.5f;
        left = {lo.x, centre.y};
        right = {hi.x, centre.y};
        top = {centre.x, hi.y};
        bottom = {centre.x, lo.y};
    }
    area.centre = toWorld(centre);
    // Only x is kept from the left and right points and only y from top and bottom, so a marker
    // that is off-axis does not tilt or shift the area.
    area.left = toWorld(left).x;
    area.right = toWorld(right).x;
    area.top = toWorld(top).y;
    area.bottom = toWorld(bottom).y;
    return true;
}

// Keeps a renderer that is already assigned. Otherwise it makes one under the sandbox object when
// there is one, so the quad is shown and hidden together with it.
void GridMgr::EnsureQuad()
{
    if (targetRender) {
        return;
    }
    Engine::Transform* parent = transform();
    if (GameMgr::instance && GameMgr::instance->sandboxObject) {
        parent = GameMgr::instance->sandboxObject->transform();
    }
    ownQuad_ = Engine::GameObject::Create("BoardQuad", parent);
    targetRender = ownQuad_->AddComponent<Engine::QuadRenderer>();
    Engine::GameObject* corner = Engine::GameObject::Create("corner", ownQuad_->transform());
    // Lower-left corner of a unit quad. It has to be child 0, because PlaceBoard reads that
    // child's world position as the origin of the cells.
    corner->transform()->SetLocalPosition({-0.5f, -0.5f, 0.0f});
}

// Fits board, texture and quad to the area. When the cell counts are unchanged only the quad
// moves: cells and texture are left alone, even if resize is false.
void GridMgr::PlaceBoard(const PlayArea& area, bool resize)
{
    const float width = area.right - area.left;
    const float height = area.top - area.bottom;
    const int32_t w = GridBoard::MeasureCells(width, tileDensity);
    const int32_t h = GridBoard::MeasureCells(height, tileDensity);
    // Leaving before EnsureQuad keeps the previous board, texture and quad as they were.
    if (w <= 0 || h <= 0) {
        Engine::Debug::Log("GridMgr: the play area holds no cell yet");
        return;
    }
    EnsureQuad();
    // Testing the texture too makes the first call build everything, even if the board already has
    // the wanted size.
    const bool sameSize = mainTexture2D && board_.Width() == w && board_.Height() == h;
    if (!sameSize) {
        // ResizeMatrix is used only when there are cells to carry on from; an empty board is
        // initialised whatever the caller asked for.
        if (resize && board_.MaxTile() > 0) {
            board_.ResizeMatrix(w, h);
        } else {
            board_.InitMatrix(w, h);
        }
        // An existing texture is reinitialised in place, so whoever shares the pointer keeps the
        // right object. textureBuilds_ therefore counts creations, not resizes.
        if (mainTexture2D) {
            mainTexture2D->Reinitialize(w, h);
        } else {
            mainTexture2D = std::make_shared<Engine::Texture2D>(w, h, Engine::FilterMode::Point);
            mainTexture2D->name = "SandboxBoard";
            ++textureBuilds_;
        }
        mainTexture2D->SetFilterMode(Engine::FilterMode::Point);
        targetRender->texture = mainTexture2D;
    }
    Engine::Transform* quad = targetRender->transform();
    quad->SetLocalScale({width, height, 1.0f});
    quad->SetPosition({area.centre.x, area.centre.y, 0.0f});
    // Must come after scale and position are set, since the corner's world position depends on
    // both.
    if (quad->childCount() > 0) {
        const glm::vec3 corner = quad->GetChild(0)->position();
        rootPos = {corner.x, corner.y};
    } else {
        // With centre (1, 2), width 4 and height 6 the origin is (-1, -1).
        rootPos = {area.centre.x - width * 0.5f, area.centre.y - height * 0.5f};
    }
    // Fills the new pixels at once so they match the new cells; the upload itself is left to
    // LateUpdate.
    if (!sameSize) {
        ApplyColourJob();
    }
}

// Takes the area from the caller instead of from camera and UI. A centre x of 0 with width 4 gives
// left -2 and right 2.
void GridMgr::BuildBoard(glm::vec2 centre, float width, float height)
{
    PlayArea area;
    area.centre = centre;
    area.left = centre.x - width * 0.5f;
    area.right = centre.x + width * 0.5f;
    area.bottom = centre.y - height * 0.5f;
    area.top = centre.y + height * 0.5f;
    PlaceBoard(area, board_.MaxTile() > 0);
}

void GridMgr::InitMatrix()
{
    if (!created_) {
        return;
    }
    PlayArea area;
    if (MeasurePlayArea(area)) {
        PlaceBoard(area, false);
    }
}

void GridMgr::ResizeMatrix()
{
    // The home demo overwrites both sizes, so the stored preferences are read again here, even
    // when the board could not be created.
    brushSize = PrefsMgr::BrushSize();
    eraserSize = PrefsMgr::EraserSize();
    _isPumpOn = false;
    if (!created_) {
        return;
    }
    PlayArea area;
    if (MeasurePlayArea(area)) {
        PlaceBoard(area, true);
    }
}

void GridMgr::ClearMatrix()
{
    if (board_.MaxTile() > 0) {
        board_.ClearMatrix();
    }
}

void GridMgr::ChangeTileElement(int x, int y, ElementType elementType)
{
    board_.ChangeTileElement(x, y, elementType);
}

void GridMgr::ChangeTileElement(int x, int y, ElementType elementType, Color32 colour)
{
    board_.ChangeTileElement(x, y, elementType, colour);
}

// --- Frame loop ---

void GridMgr::LateUpdate()
{
    // Nothing is drawn until creation succeeded and PlaceBoard has produced cells and a texture.
    if (!created_ || board_.MaxTile() == 0 || !mainTexture2D) {
        return;
    }
    // A pause stops the pass and the sprites only. Colours are still rebuilt and uploaded, so
    // cells changed by a tool during a pause show up.
    if (!board_.IsPause()) {
        RunSimulation();
        MoveSlotSprites();
    }
    ApplyColourJob();
    UploadTexture();
}

void GridMgr::RunSimulation()
{
    // The range starts at 1, so the pass never receives 0; a XorShift32 seeded with 0 would yield
    // 0 for ever.
    const int32_t rdNumber = Engine::Random::Range(1, GridBoard::kRdNumberEnd);
    GridBoard& board = board_;
    // The sprites and colours are read from the board straight afterwards, so the pass has to be
    // finished when Run returns.
    Engine::JobSystem::Run([&board, rdNumber] { board.RunPass(rdNumber); });
}

void GridMgr::MoveSlotSprites()
{
    // These three arrays and listBombObjects share the slot index k, and a slot's sprite follows
    // the cell stored at that index.
    auto& live = board_.IndexObjectScreens();
    auto& xs = board_.PosXObjects();
    auto& ys = board_.PosYObjects();
    for (size_t k = 0; k < listBombObjects.size(); ++k) {
        Engine::GameObject* object = listBombObjects[k].Get();
        if (!object || !object->activeSelf()) {
            continue;
        }
        // With rootPos (-1, -1) and sizeTile 0.5, cell (3, 2) puts the sprite at (0.5, 0).
        if (live[k]) {
            object->transform()->SetPosition({rootPos.x + sizeTile * static_cast<float>(xs[k]),
                                              rootPos.y + sizeTile * static_cast<float>(ys[k]), 0.0f});
        } else {
            // The board has dropped this slot, so the sprite returns to the pool. Clearing the
            // reference makes IsSlotFree report the slot as free again.
            SimplePool::Despawn(object, false);
            listBombObjects[k] = nullptr;
        }
    }
}

// Rebuilds the sprites from the board alone. All old ones are despawned before any is spawned, so
// no slot ends up with two sprites or a stale one.
void GridMgr::RebuildSlotSprites()
{
    for (auto& ref : listBombObjects) {
        Engine::GameObject* object = ref.Get();
        if (object && object->activeSelf()) {
            SimplePool::Despawn(object, false);
        }
        ref = nullptr;
    }
    const auto& live = board_.IndexObjectScreens();
    const auto& xs = board_.PosXObjects();
    const auto& ys = board_.PosYObjects();
    for (size_t k = 0; k < listBombObjects.size(); ++k) {
        if (!live[k]) {
            continue;
        }
        // The slot arrays hold only a position; the kind and the meteor's angle come from the cell
        // found there.
        const BaseElement& cell = board_.ReadTile(xs[k], ys[k]);
        const glm::vec2 at{rootPos.x + sizeTile * static_cast<float>(xs[k]),
                           rootPos.y + sizeTile * static_cast<float>(ys[k])};
        const float angle = cell.elementType == ElementType::meteor ? GridTools::MeteorAngle(cell.para3) : 0.0f;
        AttachSprite(static_cast<int32_t>(k), cell.elementType, at, angle);
    }
}

void GridMgr::ApplyColourJob()
{
    if (!mainTexture2D) {
        return;
    }
    std::span<Engine::Color32> pixels = mainTexture2D->GetRawTextureData();
    // The smaller of the two sizes bounds the loop, so neither the pixels nor the cells are read
    // or written past their end.
    const int count = static_cast<int>(std::min(pixels.size(), static_cast<size_t>(board_.MaxTile())));
    const GridBoard& board = board_;
    // Each index writes just its own pixel and the board is only read, so batches can run in
    // parallel. The captures refer to locals, so all batches must end before this method returns.
    auto body = [&pixels, &board](int begin, int end) {
        for (int i = begin; i < end; ++i) {
            // The cell index is also the pixel index, so board and texture must keep the same
            // width and row order.
            const Color32 c = board.CellColour(static_cast<size_t>(i));
            pixels[static_cast<size_t>(i)] = Engine::Color32(c.r, c.g, c.b, c.a);
        }
    };
    Engine::JobSystem::ParallelForBatches(count, kColourBatch, body);
}

void GridMgr::UploadTexture()
{
    if (mainTexture2D) {
        mainTexture2D->Apply();
    }
}

// --- Object slots ---

bool GridMgr::IsSlotFree(int32_t slot) const
{
    // An inactive object counts as free too, so a sprite that was switched off elsewhere does not
    // block its slot.
    Engine::GameObject* object = listBombObjects[static_cast<size_t>(slot)].Get();
    return !object || !object->activeSelf();
}

bool GridMgr::AttachSprite(int32_t slot, ElementType kind, glm::vec2 worldPoint, float rotationDegrees)
{
    // On failure the slot is left unchanged and false is returned, whether the template is missing
    // or the pool gives no object.
    auto it = dictPrefabElements.find(kind);
    if (it == dictPrefabElements.end() || !it->second) {
        return false;
    }
    const glm::quat rotation = glm::angleAxis(glm::radians(rotationDegrees), glm::vec3(0, 0, 1));
    Engine::GameObject* object = SimplePool::Spawn(it->second, {worldPoint.x, worldPoint.y, 0.0f}, rotation);
    if (!object) {
        return false;
    }
    listBombObjects[static_cast<size_t>(slot)] = object;
    return true;
}

// --- Shell events and entry ---

void GridMgr::EnterGame()
{
    GameMgr* mgr = GameMgr::instance;
    if (!mgr) {
        return;
    }
    if (mgr->sandboxObject) {
        mgr->sandboxObject->SetActive(true);
    }
    MainCameraRig::ResetToOrthographic(mgr->mainCamera);
}

void GridMgr::BackToHome()
{
    ClearMatrix();
    StopAllCoroutines();
    SelectElement(ElementType::air);
    // Lifts a pause that was still on when the player left, so the board does not stay frozen on
    // the next visit.
    board_.OnResumeGame();
    _isPumpOn = false;
    if (GameMgr::instance && GameMgr::instance->uiMgr && GameMgr::instance->uiMgr->uiGameplay) {
        GameMgr::instance->uiMgr->uiGameplay->ResetUI();
    }
}

void GridMgr::OnPauseGame() { board_.OnPauseGame(); }

void GridMgr::OnResumeGame() { board_.OnResumeGame(); }

void GridMgr::OnPumpChange(bool _ison)
{
    // The flag is set first because StartTool passes it to ToolFor. Switching on keeps the current
    // tool if the element has no pump form; switching off restarts the selected element's tool and
    // logs the selection again.
    _isPumpOn = _ison;
    if (_ison) {
        SwitchPumpElement();
    } else {
        SelectElement(elementSelected);
    }
}

void GridMgr::OnBrushSizeChange(int _size) { brushSize = _size; }

void GridMgr::OnEraserSizeChange(int _size) { eraserSize = _size; }

bool GridMgr::CheckOverGameobject() const
{
    // Without a variables object input counts as unlocked.
    const GeneralVariables* variables = Variables();
    return variables && variables->isLockGameplay;
}

// --- Tools ---

void GridMgr::SelectElement(ElementType elementType)
{
    LibAds::AnalyticsLogMgr::FireBaseLogEvent(ElementTypeName(elementType));
    elementSelected = elementType;
    // Stopping first keeps a single tool active; two would both write cells for one pointer. The
    // demo is unaffected because it runs on GameMgr.
    StopAllCoroutines();
    StartTool(elementType);
}

void GridMgr::StartTool(ElementType elementType)
{
    using R = GridToolRoutine;
    // The choice depends on the pump flag as well, and its kind is what gets placed, so use
    // choice.kind rather than elementType below.
    const GridToolChoice choice = GridToolTable::ToolFor(elementType, _isPumpOn);
    switch (choice.routine) {
    case R::Platform:
        StartCoroutine(ieSpawnPlatform(choice.kind));
        break;
    case R::Spray:
        StartCoroutine(ieSpawnOther(choice.kind));
        break;
    case R::Seed:
        StartCoroutine(ieSpawnSeed(choice.kind));
        break;
    case R::Grenade:
        StartCoroutine(ieSpawnGrenade());
        break;
    case R::ThunderPoint:
        StartCoroutine(ieSpawnThunderPoint());
        break;
    case R::Bomb:
        StartCoroutine(ieSpawnBomb());
        break;
    case R::Meteor:
        StartCoroutine(ieSpawnMeteor());
        break;
    case R::NuclearBomb:
        StartCoroutine(ieSpawnNuclearBomb());
        break;
    case R::None:
        break;
    }
}

void GridMgr::Eraser()
{
    // elementSelected is left as it is, so switching the pump off later brings back the element
    // chosen before erasing.
    StopAllCoroutines();
    StartCoroutine(ieEraser());
}

void GridMgr::SwitchPumpElement()
{
    // Elements without a pump kind keep the tool that is already running.
    if (auto pump = GridToolTable::PumpKindOf(elementSelected)) {
        StopAllCoroutines();
        StartCoroutine(ieSpawnPlatform(*pump));
    }
}

bool GridMgr::PointerCell(bool fake, bool pressedTest, glm::vec2& point, Vector2Int& cell) const
{
    (void)pressedTest;
    // The fake position is already in world space, so it skips the camera and works without one.
    if (fake) {
        point = fakeMousePos;
    } else {
        Engine::Camera* camera = BoardCamera();
        if (!camera) {
            return false;
        }
        const glm::vec3 screen = Engine::Input::mousePosition();
        const glm::vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 10.0f});
        point = {world.x, world.y};
    }
    return GridTools::PointToCell(point, rootPos, cell);
}

GridPointer GridMgr::ReadPointer() const
{
    GridPointer p;
    const bool lock = CheckOverGameobject();
    // The demo's flags bypass the lock, which is how the demo can play while real input is shut
    // out. A real press lasts one frame, whereas isMouseDown reports a press in every frame until
    // it is cleared.
    p.pressed = isMouseDown || (!lock && Engine::Input::GetMouseButtonDown(0));
    p.held = isMouseEnter || (!lock && Engine::Input::GetMouseButton(0));
    glm::vec2 point{0, 0};
    // Press and hold are resolved separately because either may be faked while the other is not.
    if (p.pressed) {
        p.pressHasCell = PointerCell(isMouseDown, true, point, p.pressCell);
    }
    if (p.held) {
        p.holdHasCell = PointerCell(isMouseEnter, false, point, p.holdCell);
        p.holdPoint = point;
    }
    return p;
}

Engine::Routine GridMgr::ieSpawnPlatform(ElementType elementType)
{
    // The stroke belongs to this coroutine, so changing tools starts a fresh one and never
    // continues the line of the previous tool.
    GridStroke stroke;
    for (;;) {
        stroke.Step(ReadPointer(), [this, elementType](int32_t cx, int32_t cy, bool) {
            tools_.StampPlatform(elementType, cx, cy, brushSize);
        });
        co_await Engine::WaitForNextFrame{};
    }
}

Engine::Routine GridMgr::ieSpawnOther(ElementType elementType)
{
    GridStroke stroke;
    for (;;) {
        stroke.Step(ReadPointer(), [this, elementType](int32_t cx, int32_t cy, bool alongSegment) {
            // Stamps along a segment are one size larger: brush size 5 sprays with 6 there.
            tools_.StampSpray(elementType, cx, cy, alongSegment ? brushSize + 1 : brushSize);
        });
        co_await Engine::WaitForNextFrame{};
    }
}

Engine::Routine GridMgr::ieEraser()
{
    GridStroke stroke;
    for (;;) {
        stroke.Step(ReadPointer(), [this](int32_t cx, int32_t cy, bool) { tools_.StampEraser(cx, cy, eraserSize); });
        co_await Engine::WaitForNextFrame{};
    }
}

Engine::Routine GridMgr::ieSpawnSeed(ElementType elementType)
{
    for (;;) {
        const GridPointer p = ReadPointer();
        // While held, the tool waits 0.1 seconds between seeds, even when the pointer is off the
        // board. When idle it polls each frame, so a new press is noticed promptly.
        if (p.held) {
            if (p.holdHasCell) {
                tools_.PlaceSeed(elementType, p.holdCell.x, p.holdCell.y);
            }
            co_await Engine::WaitForSeconds{0.1};
        } else {
            co_await Engine::WaitForNextFrame{};
        }
    }
}

Engine::Routine GridMgr::ieSpawnGrenade()
{
    for (;;) {
        const GridPointer p = ReadPointer();
        if (p.held) {
            if (p.holdHasCell) {
                tools_.PlaceGrenade(p.holdCell.x, p.holdCell.y);
            }
            // Same pacing as the seed tool but slower, at most three or four grenades a second.
            co_await Engine::WaitForSeconds{0.28};
        } else {
            co_await Engine::WaitForNextFrame{};
        }
    }
}

Engine::Routine GridMgr::ieSpawnThunderPoint()
{
    for (;;) {
        const GridPointer p = ReadPointer();
        // Uses the press, not the hold, so keeping the real button down places one point only.
        if (p.pressed && p.pressHasCell) {
            tools_.PlaceThunderPoint(p.pressCell.x, p.pressCell.y);
        }
        co_await Engine::WaitForNextFrame{};
    }
}

Engine::Routine GridMgr::ieSpawnObject(ElementType kind, double waitAfterWrite)
{
    for (;;) {
        const GridPointer p = ReadPointer();
        // The long wait follows only a successful placement. If the pointer is off the board or
        // PlaceObject refuses, the next frame tries again.
        if (p.held && p.holdHasCell && tools_.PlaceObject(kind, p.holdCell.x, p.holdCell.y, p.holdPoint, *this)) {
            co_await Engine::WaitForSeconds{waitAfterWrite};
        }
        co_await Engine::WaitForNextFrame{};
    }
}

Engine::Routine GridMgr::ieSpawnBomb() { return ieSpawnObject(ElementType::bomb, 0.5); }

Engine::Routine GridMgr::ieSpawnMeteor() { return ieSpawnObject(ElementType::meteor, 0.3); }

Engine::Routine GridMgr::ieSpawnNuclearBomb() { return ieSpawnObject(ElementType::nuclearBomb, 1.5); }

// --- Home demo ---

void GridMgr::StartAutoPlayHome()
{
    GameMgr* mgr = GameMgr::instance;
    if (!mgr) {
        return;
    }
    // Started on GameMgr, because every SelectElement call inside the demo stops all coroutines of
    // this object and would end the demo with them.
    corouAutoplay = mgr->StartCoroutine(ieAutoPlay(this));
    if (GeneralVariables* variables = Variables()) {
        variables->isLockGameplay = true;
    }
}

void GridMgr::StopAutoPlayHome()
{
    StopAllCoroutines();
    if (GameEvents* events = Events()) {
        // Reaches OnPumpChange as well as the other listeners, so _isPumpOn is cleared along with
        // whatever they show.
        events->onPumpChange.Invoke(false);
    }
    if (corouAutoplay && GameMgr::instance) {
        GameMgr::instance->StopCoroutine(corouAutoplay);
    }
    corouAutoplay = {};
    ClearMatrix();
    // The demo may be stopped in the middle of a tap; flags left set would make ReadPointer report
    // a press for ever.
    isMouseDown = false;
    isMouseEnter = false;
    if (GeneralVariables* variables = Variables()) {
        variables->isLockGameplay = false;
    }
}

Engine::Routine GridMgr::ieAutoPlay(GridMgr* self)
{
    auto randomBoardPoint = [self]() {
        if (!self->targetRender) {
            return self->fakeMousePos;
        }
        const glm::vec3 centre = self->targetRender->transform()->position();
        const glm::vec3 scale = self->targetRender->transform()->localScale();
        // The quad's scale is taken as its world size: scale (4, 6) around (0, 0) gives x from -2
        // to 2 and y from -3 to 3.
        return glm::vec2(centre.x + Engine::Random::Range(-scale.x * 0.5f, scale.x * 0.5f),
                         centre.y + Engine::Random::Range(-scale.y * 0.5f, scale.y * 0.5f));
    };
    co_await Engine::WaitForSeconds{0.1};
    self->brushSize = 5;
    self->eraserSize = 10;
    std::deque<glm::vec2> queuePosSpawn;
    // Six opening taps. With r from 0 to 99, fire comes up for 50 values, thunder for 25 and
    // methane for 25.
    for (int i = 0; i < 6; ++i) {
        self->_isPumpOn = false;
        self->fakeMousePos = randomBoardPoint();
        const int r = Engine::Random::Range(0, 100);
        self->SelectElement(r < 50 ? ElementType::fire : r < 75 ? ElementType::thunder : ElementType::methane);
        self->isMouseDown = true;
        self->isMouseEnter = true;
        co_await Engine::WaitForSeconds{0.1};
        self->isMouseDown = false;
        self->isMouseEnter = false;
    }
    for (;;) {
        self->_isPumpOn = false;
        const glm::vec2 point = randomBoardPoint();
        self->fakeMousePos = point;
        queuePosSpawn.push_back(point);
        // Any element may come up, including one that maps to no tool; that turn then draws
        // nothing.
        self->SelectElement(UltilsFuntion::RandomEnumValue<ElementType>());
        self->isMouseDown = true;
        co_await Engine::WaitForSeconds{0.05};
        // The press happened at the first point and the hold begins at a second one, so tools that
        // look only at the hold act just here. The queue remembers the first point alone.
        self->fakeMousePos = randomBoardPoint();
        self->isMouseEnter = true;
        co_await Engine::WaitForSeconds{0.3};
        self->isMouseDown = false;
        self->isMouseEnter = false;
        co_await Engine::WaitForSeconds{Engine::Random::Range(0.1f, 0.2f)};
        co_await Engine::WaitForSeconds{0.1};
        // Erasing starts on turn 16, which removes the point of turn 1. From then on each turn
        // adds one point and takes one away, so the queue swings between 15 and 16.
        if (queuePosSpawn.size() < 16) {
            continue;
        }
        self->fakeMousePos = queuePosSpawn.front();
        queuePosSpawn.pop_front();
        // Replaces the element's tool for this short tap; the next turn's SelectElement puts a new
        // one in its place.
        self->Eraser();
        self->isMouseDown = true;
        self->isMouseEnter = true;
        co_await Engine::WaitForSeconds{0.05};
        self->isMouseDown = false;
        self->isMouseEnter = false;
        co_await Engine::WaitForSeconds{0.1};
    }
}
