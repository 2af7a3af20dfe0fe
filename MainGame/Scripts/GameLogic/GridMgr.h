#pragma once
#include <array>
#include <map>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Core/Random.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "MainGame/Scripts/GameLogic/Grid/BoardRandom.h"
#include "MainGame/Scripts/GameLogic/Grid/ElementPalettes.h"
#include "MainGame/Scripts/GameLogic/Grid/GridBoard.h"
#include "MainGame/Scripts/GameLogic/GridTools.h"

namespace Engine {
class GameObject;
class QuadRenderer;
class Texture2D;
class Transform;
} // namespace Engine

// The board's random draws from the engine's shared source.
class SharedBoardRandom final : public BoardRandom {
public:
    int32_t Range(int32_t minInclusive, int32_t maxExclusive) override;
};

// The sandbox board's manager in the scene: board, texture, sprites of the object slots, the
// frame loop and the drawing tools.
class GridMgr : public Engine::Behaviour, private GridObjectSlots {
public:
    static inline GridMgr* instance = nullptr;
    static constexpr int kFrameRate = 90;
    static constexpr int kColourBatch = 64;

    GridMgr();
    ~GridMgr() override;

    // Scene-set: the board quad (its first child marks the lower-left corner) and the holder of
    // the five play-area markers (centre, left, right, top, bottom in screen pixels). Without
    // them the quad is made here and the play area is read from the UI boundary.
    Engine::QuadRenderer* targetRender = nullptr;
    Engine::Transform* trContainBonndary = nullptr;

    std::shared_ptr<Engine::Texture2D> mainTexture2D;
    glm::vec2 rootPos{0, 0};
    float sizeTile = GridBoard::kSizeTile;
    int32_t tileDensity = GridBoard::kTileDensity;
    int32_t maxObjectScreenLayer = GridBoard::kMaxObjectScreenLayer;
    std::map<ElementType, std::shared_ptr<Engine::GameObject>> dictPrefabElements;
    std::array<Engine::ObjectRef<Engine::GameObject>, GridBoard::kMaxObjectScreenLayer> listBombObjects{};

    // Tool state.
    ElementType elementSelected = ElementType::air;
    bool _isPumpOn = false;
    int brushSize = 3;
    int eraserSize = 5;
    bool isMouseDown = false;
    bool isMouseEnter = false;
    glm::vec2 fakeMousePos{0, 0};
    Engine::Coroutine corouAutoplay;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    GridBoard& Board() { return board_; }
    const GridBoard& Board() const { return board_; }
    // After the board's slots were handed out anew (a load): every slot sprite goes back to the
    // pool and each live slot gets the sprite of the kind its cell now holds.
    void RebuildSlotSprites();
    int32_t grid_width() const { return board_.Width(); }
    int32_t grid_height() const { return board_.Height(); }
    bool IsPause() const { return board_.IsPause(); }

    void AddEvents();
    void RemoveEvents();
    void InitMatrix();
    // Measures the play area again; the board and its texture change only when the size does.
    void ResizeMatrix();
    void ClearMatrix();
    void ChangeTileElement(int x, int y, ElementType elementType);
    void ChangeTileElement(int x, int y, ElementType elementType, Color32 colour);

    // Shows the sandbox world with the 2-D camera.
    void EnterGame();
    // Leaves the sandbox: empties the board, stops the running tool, clears pause and pump.
    void BackToHome();

    void OnPauseGame();
    void OnResumeGame();
    void OnPumpChange(bool _ison);
    void OnBrushSizeChange(int _size);
    void OnEraserSizeChange(int _size);
    bool CheckOverGameobject() const;

    void SelectElement(ElementType elementType);
    void Eraser();
    void SwitchPumpElement();
    void StartAutoPlayHome();
    void StopAutoPlayHome();

    // The frame loop's parts, also run by the benchmark.
    void RunSimulation();
    void MoveSlotSprites();
    void ApplyColourJob();
    void UploadTexture();

    // Builds the board for a play area given in world units (tests and offscreen runs).
    void BuildBoard(glm::vec2 centre, float width, float height);

    // How many times the board texture was made (entering again must not make a new one).
    int textureBuilds() const { return textureBuilds_; }

private:
    friend class GridMgrTestAccess;

    struct PlayArea {
        glm::vec2 centre{0, 0};
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    bool MeasurePlayArea(PlayArea& area) const;
    void EnsureQuad();
    void PlaceBoard(const PlayArea& area, bool resize);
    void StartTool(ElementType elementType);
    GridPointer ReadPointer() const;
    bool PointerCell(bool fake, bool pressedTest, glm::vec2& point, Vector2Int& cell) const;

    Engine::Routine ieSpawnPlatform(ElementType elementType);
    Engine::Routine ieSpawnOther(ElementType elementType);
    Engine::Routine ieSpawnSeed(ElementType elementType);
    Engine::Routine ieSpawnGrenade();
    Engine::Routine ieSpawnThunderPoint();
    Engine::Routine ieSpawnBomb();
    Engine::Routine ieSpawnMeteor();
    Engine::Routine ieSpawnNuclearBomb();
    Engine::Routine ieSpawnObject(ElementType kind, double waitAfterWrite);
    Engine::Routine ieEraser();
    static Engine::Routine ieAutoPlay(GridMgr* self);

    bool IsSlotFree(int32_t slot) const override;
    bool AttachSprite(int32_t slot, ElementType kind, glm::vec2 worldPoint, float rotationDegrees) override;

    SharedBoardRandom random_;
    GridBoard board_;
    GridTools tools_;
    bool created_ = false;
    bool eventsAdded_ = false;
    Engine::GameObject* ownQuad_ = nullptr;
    int textureBuilds_ = 0;
};
