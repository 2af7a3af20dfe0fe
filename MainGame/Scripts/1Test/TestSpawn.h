#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Render/Color.h"
#include "Engine/Scene/Behaviour.h"
#include "MainGame/Scripts/Utils/DirectionType.h"

namespace Engine {
class GameObject;
class Material;
class Texture2D;
class Transform;
} // namespace Engine

// Developer voxel pipeline: key G builds one cube per point of a PLY model, key S cuts the model
// into a grid of chunks and merges each chunk into one mesh whose texture coordinates pick each
// cube's colour from a palette texture.
class TestSpawn : public Engine::Behaviour {
public:
    int probabilitySwapBlock = 15;
    std::shared_ptr<Engine::GameObject> cubePrefab;
    int sizeX = 0, sizeY = 0, sizeZ = 0;
    Engine::GameObject* targetMesh = nullptr;
    std::shared_ptr<Engine::Material> matBaseColor;
    Engine::GameObject* testMesh = nullptr;
    std::string folderName;
    std::shared_ptr<Engine::Texture2D> textureMain;
    std::string modelPath;
    std::string modelName;
    Engine::Transform* trContainVoxelModel = nullptr;

    // A chunk cell: x-low, x-high, y-low, y-high, z-low, z-high; a point is inside when
    // low < value <= high on every axis.
    using Cell = std::array<float, 6>;

    // The model root named modelName with one coloured cube per point, centred on the root;
    // null (logged, nothing made) when the model has no points or there is no cube template.
    Engine::Transform* GenerateCubeFromPly(bool isSetParentCenterModel);
    // Destroys the model's cubes that rays of length 1 find covered on all six sides.
    bool RemoveBlockInside();
    // Groups the model's cubes into chunks "group <cell>" under the model; the chunks made, in
    // cell order. Cubes covered on all six sides within a chunk are destroyed, and border cubes
    // touched by a neighbouring chunk's cube along x or z move into it with the chance
    // probabilitySwapBlock (in percent). None (logged, nothing changed) without cubes.
    std::vector<Engine::Transform*> SplitVoxelModel(Engine::Transform* trContainModel, int maxSliceX, int maxSliceY,
                                                    int maxSliceZ);
    // The cells of a split of the box around `positions`, x outer, then y, then z.
    static std::vector<Cell> SplitCells(const std::vector<glm::vec3>& positions, int maxSliceX, int maxSliceY,
                                        int maxSliceZ);
    static bool CellContains(const Cell& cell, const glm::vec3& p);
    // The centre of the box around the objects' positions; zero for none.
    static glm::vec3 CalCenterGroupObjects(const std::vector<Engine::Transform*>& objects);
    // Merges the meshes in the chunk into one mesh of the chunk, with every vertex's texture
    // coordinate on its cube's colour in textureMain. False (logged, nothing changed) without a
    // palette or meshes.
    bool MergeMesh(Engine::Transform* trContainMesh);
    // The centre of the palette pixel nearest the colour (least |dr| + |dg| + |db|, first in
    // column order on ties); none without a palette.
    std::optional<glm::vec2> GetUVCoord(Engine::Color32 colour) const;
    // The 32 x 8 palette: pixel (i + 8k, j) = (32i, 32j, 64k) for i, j < 8, k < 4.
    static std::shared_ptr<Engine::Texture2D> MakeRGBTextureArray();
    // Writes the palette's PNG to "<data folder>/texturearray4.png".
    bool CreateRGBTextureArray();
    void SaveAsset(Engine::Transform*) {}

    // Fills the target's render bounds with cubes by scanning columns of whole x and z upward:
    // a cube where a ray of length 1 upward meets a surface, and on every step after it until a
    // ray downward meets one. The cubes sit under "containCubeModel" at the target's position.
    // Null (logged, nothing made) without a cube template, a target renderer, with a scan of
    // more than kMaxShapeProbes points or bounds beyond kMaxShapeCoordinate (or not finite).
    Engine::Transform* GenerateCubeShape(Engine::Transform* trTargert);
    static constexpr long long kMaxShapeProbes = 1'000'000;
    static constexpr float kMaxShapeCoordinate = 1e6f;
    // Log "inside" when a ray of length 15 along the object's forward axis meets a collider, or
    // when a sphere of radius 0.1 at its position overlaps one; whether it did.
    bool CheckRaycastInside();
    bool CheckSphereCast();
    // The cube template's vertices without those of the given faces (by their normals); the
    // template and the target are left as they are.
    std::vector<glm::vec3> RemoveFaceCube(Engine::Transform* trTarget, const std::vector<DirectionType>& facesRemove) const;

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void RemoveHiddenCubes(const std::vector<Engine::Transform*>& chunks);
    void RaggedBorders(const std::vector<Engine::Transform*>& chunks);
    void Update() override;
};
