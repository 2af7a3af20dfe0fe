#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Terrain/BlockGrid.h"
#include "MainGame/Scripts/Manager/PrefabName.h"

namespace Engine {
class BlockTerrain;
class Camera;
class Transform;
struct RaycastHit;
} // namespace Engine
class PrefabsMgr;

// The city map editor, for editing scenes: it lays the city ground, lets the author add,
// recolour and remove blocks with the pointer, keeps a record of every changed cell and writes
// the two files of a city map under the resource folder the game reads. The map records are
// nested here: a ground file (cells set over the ground recipe) and an object file (the placed
// city objects), JSON with the field names below as keys, in this order (CityMapFile).
class GenerateMap : public Engine::Behaviour {
public:
    struct BlockInfoData {
        int32_t x = 0;
        int32_t y = 0;
        int32_t z = 0;
        // -1 empties the cell.
        int16_t id = -1;
        bool operator==(const BlockInfoData&) const = default;
    };
    // Applied in array order: a cell listed twice ends with its last id.
    struct MapGroundData {
        std::vector<BlockInfoData> dataMaps;
    };
    struct MapElementData {
        glm::vec3 pos{0};
        // Euler degrees, applied about z, then x, then y.
        glm::vec3 rot{0};
        // Relative to the map root.
        glm::vec3 scale{1};
        // A PrefabName member, matched ignoring case and surrounding blanks.
        std::string prefabName;
        bool operator==(const MapElementData&) const = default;
    };
    struct MapObjectData {
        std::vector<MapElementData> elements;
    };

    enum class ModifyBlockType { Add = 0, Modify = 1, Remove = 2 };
    enum class DragType { Point = 0, Area = 1 };
    static constexpr float kRayLength = 512;
    // The group of `trContainMap` that an object file is loaded into.
    static constexpr const char* kLoadedGroup = "Loaded";

    GenerateMap();
    ~GenerateMap() override;

    // Scene settings.
    Engine::BlockTerrain* voxelmap = nullptr;
    Engine::Camera* maincam = nullptr;
    int16_t idBlockSelected = 17;
    ModifyBlockType modifyBlockType = ModifyBlockType::Add;
    DragType dragType = DragType::Point;
    std::string fileName;
    uint32_t maskground = 0;  // none: the "ground" layer
    Engine::Transform* trContainMap = nullptr;

    // The map name given on the command line ("--city-map"); it replaces the scene's.
    static inline std::string commandLineFileName;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    // A stroke from the pointer's rays: press, held frames (the press frame too) and release;
    // a null hit is a ray that missed.
    void OnPress(const Engine::RaycastHit* hit);
    void OnHold(const Engine::RaycastHit* hit);
    void OnRelease(const Engine::RaycastHit* hit);
    bool strokeInProgress() const { return isStartNewSecssion; }

    // The cell a point stroke changes for a hit: the empty cell in front of the face for Add,
    // the block behind it for Modify and Remove.
    static glm::ivec3 PointCell(const glm::vec3& point, const glm::vec3& normal, ModifyBlockType type);
    // The grid corner nearest a hit point (halves to even), as area strokes use.
    static glm::ivec3 RoundCell(const glm::vec3& point);

    // Writes the ground file of `fileName` from the record; false (logged) when nothing was
    // written.
    bool Save();
    // Writes the object file of `fileName` from the objects of the category groups.
    bool SaveMapObject();
    // Replays the ground file of `fileName` onto the ground; its cells join the record (a cell
    // already recorded takes the file's id). A file that is missing or does not read is logged
    // and changes nothing.
    bool Load();
    // Puts the objects of the object file of `fileName` back under the group "Loaded" of
    // `trContainMap` (a "Loaded" group already there is replaced), at their saved poses and
    // scales and held still (their scripts and bodies switched off), so that SaveMapObject
    // writes them again as they were. A file that is missing or does not read, or an element
    // that names no template, is logged and changes nothing.
    bool LoadMapObject();

    // The template an element's name stands for, matched as the city's loader matches it:
    // ignoring case and surrounding blanks.
    static std::optional<PrefabName> TemplateName(std::string_view prefabName);

    // Whether `name` may name a map file: letters, digits, "_" and "-" only.
    static bool IsValidMapName(std::string_view name);
    // The folders the files go to, under the resource folder the game reads.
    static std::string GroundPath(const std::string& name);
    static std::string ObjectPath(const std::string& name);

    // The record in first-change order.
    MapGroundData Record() const;
    int recordSize() const { return int(order_.size()); }

private:
    struct CellHash {
        size_t operator()(const glm::ivec3& c) const { return Engine::ChunkKeyHash{}(c); }
    };
    void ModifyBlock(int x, int y, int z, int16_t id);
    void ModifyArea(glm::ivec3 start, glm::ivec3 end, int16_t id);
    bool RayFromPointer(Engine::RaycastHit& hit) const;

    // dictBlocksChange: the cells in first-insertion order with their last ids.
    std::vector<glm::ivec3> order_;
    std::unordered_map<glm::ivec3, int16_t, CellHash> ids_;
    std::vector<glm::ivec2> listBlockModifiers;
    glm::ivec3 lastBlockModifie{0};
    bool isStartNewSecssion = false;
    glm::ivec3 currentBlock{0}, startPoint{0}, endPoint{0};
    bool startHit_ = false;
    // The templates of loaded objects; the editing scene runs without the game's managers.
    std::unique_ptr<PrefabsMgr> prefabs_;
};
