/*
 * Follows a voxel model through its stages: making cubes from a point list or from a solid shape,
 * removing the hidden ones, splitting the rest into chunks and merging each chunk into one mesh.
 * Colour survives the merge as texture coordinates into a palette, so the palette and GetUVCoord
 * are tested first and relied on later. The tests call the methods of one TestSpawn component
 * directly and set its public fields as needed. Deferred destruction matters throughout: some
 * results hold at once, others only after a runtime step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Platform/PresentationSetup.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TextAsset.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/1Test/TestSpawn.h"
#include "MainGame/Scripts/Utils/FileUltil.h"
#include "MainGame/Scripts/Utils/PhysicsPieceUltil.h"
#include "Tests/MainGame/WorldFixture.h"

using namespace Engine;

namespace {

// Gives each test a spawner with a cube template, a palette and a base material. Tests may replace
// these fields, since SetUp builds them again for the next one.
class VoxelPipelineTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterPresentation();
        spawn = GameObject::Create("spawner")->AddComponent<TestSpawn>();
        spawn->cubePrefab = GameObject::CreateTemplate("cube");
        // The builtin cube has 24 vertices, four for each face, and edges of length 1 round its
        // centre. The vertex counts and bounds expected below rest on this.
        spawn->cubePrefab->AddComponent<MeshFilter>()->sharedMesh = Mesh::Builtin("Builtin/Cube");
        spawn->cubePrefab->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(MaterialKind::Lit));
        spawn->textureMain = TestSpawn::MakeRGBTextureArray();
        spawn->matBaseColor = std::make_shared<Material>(MaterialKind::Lit);
    }
    // The text models these tests put in the resource cache go with them.
    void TearDown() override {
        WorldFixture::TearDown();
        Resources::UnloadAll();
    }

    // A model root with one cube per position, in child order, coloured in turn.
    Transform* Model(const std::vector<glm::vec3>& at, const std::vector<Color32>& colours = {}) {
        auto* root = GameObject::Create("model")->transform();
        for (size_t i = 0; i < at.size(); ++i) {
            GameObject* cube = Object::Instantiate(spawn->cubePrefab, at[i], glm::quat(1, 0, 0, 0), root);
            // The copies start with the template's single shared material. Colouring goes through
            // material() so that each cube gets its own colour; setting it on the shared one would
            // colour them all alike. The list wraps round when it is shorter than the positions,
            // and an empty list leaves the cubes as they are.
            if (!colours.empty()) cube->GetComponent<MeshRenderer>()->material()->SetColor(colours[i % colours.size()].ToColor());
        }
        return root;
    }

    TestSpawn* spawn = nullptr;
};

} // namespace

TEST_F(VoxelPipelineTest, PaletteHoldsTheColourGrid) {
    const auto tex = TestSpawn::MakeRGBTextureArray();
    ASSERT_EQ(tex->width(), 32);
    ASSERT_EQ(tex->height(), 8);
    // The palette is four 8 x 8 blocks side by side. Red rises with x inside a block, green with
    // y, and blue from block to block, so pixel (18, 3) is block 2, column 2: (64, 96, 128).
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j) EXPECT_EQ(tex->GetPixel(i + 8 * k, j), Color32(32 * i, 32 * j, 64 * k, 255));
    // The shipped palette texture is the same picture.
    const auto shipped = Resources::Load<Texture2D>("Materials/texturearray4");
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->GetPixels32(), tex->GetPixels32());
    // Writes the palette as a PNG into the data folder. Reading it back shows that the file keeps
    // every pixel, alpha included.
    ASSERT_TRUE(spawn->CreateRGBTextureArray());
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(FileUltil::ReadFileByte(dataDir_ + "/texturearray4.png")));
    EXPECT_EQ(back.GetPixels32(), tex->GetPixels32());
}

TEST_F(VoxelPipelineTest, GetUVCoordFindsTheNearestPaletteColour) {
    struct Case {
        const char* what;
        Color32 colour;
        int x, y;
    };
    // The x is the column in the block plus 8 per blue step. For (70, 90, 120) the distance to
    // (64, 96, 128) is 6 + 6 + 8 = 20, and the alpha of 10 plays no part. A red of 16 is equally
    // far from 0 and 32, and the first wins. White goes to the highest entry, (224, 224, 192), in
    // the last column and row.
    const Case cases[] = {
        {"exact", {64, 96, 128, 255}, 2 + 16, 3},
        {"exact black: the first pixel", {0, 0, 0, 255}, 0, 0},
        {"nearest by the sum of channel distances", {70, 90, 120, 10}, 2 + 16, 3},
        {"halfway ties go to the first in column order", {16, 0, 0, 255}, 0, 0},
        {"past the palette's range", {255, 255, 255, 255}, 7 + 24, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto uv = spawn->GetUVCoord(c.colour);
        ASSERT_TRUE(uv);
        // The half moves the coordinate from the pixel's edge to its centre, so that sampling does
        // not land on the border with a neighbouring colour.
        EXPECT_FLOAT_EQ(uv->x, (c.x + 0.5f) / 32);
        EXPECT_FLOAT_EQ(uv->y, (c.y + 0.5f) / 8);
    }
    // Ties among equal pixels: a palette with the colour twice gives the first column.
    auto twice = std::make_shared<Texture2D>(3, 2);
    twice->Fill({9, 9, 9, 255});
    // The two equal pixels are placed so that the scan order shows: going row by row would meet
    // (2, 0) first, going column by column meets (1, 1) first.
    twice->SetPixel(2, 0, {100, 0, 0, 255});
    twice->SetPixel(1, 1, {100, 0, 0, 255});
    spawn->textureMain = twice;
    EXPECT_FLOAT_EQ(spawn->GetUVCoord({100, 0, 0, 255})->x, 1.5f / 3);
    spawn->textureMain.reset();
    // Without a palette there is no coordinate at all, so callers have to test the result before
    // using it.
    EXPECT_FALSE(spawn->GetUVCoord({0, 0, 0, 255}));
}

TEST_F(VoxelPipelineTest, SplitCellsCountAndBoundaries) {
    // The box from (0,0,0) to (12,6,8); 3 x-slices, 1 y-slice, 2 z-slices.
    const auto cells = TestSpawn::SplitCells({{0, 0, 0}, {12, 6, 8}}, 3, 1, 2);
    // Each axis gets one cell more than it has slices.
    ASSERT_EQ(cells.size(), 4u * 2u * 3u);
    // x outer, then y, then z: the first cells run along z.
    EXPECT_FLOAT_EQ(cells[0][0], -2147483648.0f);
    // A cell lists x low, x high, y low, y high, z low, z high. Three slices cut the 12 units of x
    // into steps of 3, and two cut the 8 units of z into steps of 8/3. The outermost limits are
    // pushed out to about 2^31, so rounding at the box's edge cannot leave a cube without a cell.
    EXPECT_FLOAT_EQ(cells[0][1], 3);
    EXPECT_FLOAT_EQ(cells[0][5], 8.0f / 3);
    EXPECT_FLOAT_EQ(cells[1][4], 8.0f / 3);
    // There are three z cells to a y step, so cell 3 is the first of the upper half, which starts
    // at 6 / 2 = 3.
    EXPECT_FLOAT_EQ(cells[3][2], 3);
    // One x step is 2 * 3 = 6 cells.
    EXPECT_FLOAT_EQ(cells[6][0], 3);
    EXPECT_FLOAT_EQ(cells.back()[1], 2147483648.0f);
    // On a boundary: the lower cell.
    EXPECT_TRUE(TestSpawn::CellContains(cells[0], {3, 0, 0}));
    // The low limit is exclusive and the high one inclusive, so a cube on a cut belongs to exactly
    // one cell.
    EXPECT_FALSE(TestSpawn::CellContains(cells[6], {3, 0, 0}));
    // No slices: one cell holding everything.
    EXPECT_EQ(TestSpawn::SplitCells({{0, 0, 0}}, 0, 0, 0).size(), 1u);
    // With no positions there is no box to cut, whatever the slice counts are.
    EXPECT_TRUE(TestSpawn::SplitCells({}, 3, 1, 2).empty());
}

TEST_F(VoxelPipelineTest, SplitGroupsCubesIntoChunksAtTheirCentres) {
    Transform* model = Model({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    auto* target = GameObject::Create("target");
    spawn->targetMesh = target;
    // No swapping, so the sizes of the chunks follow from the cut alone.
    spawn->probabilitySwapBlock = 0;
    // One x-slice at 2: cubes 0..2 (2 on the boundary) and 3..4.
    const auto chunks = spawn->SplitVoxelModel(model, 1, 0, 0);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0]->gameObject()->name(), "group 0");
    EXPECT_EQ(chunks[1]->gameObject()->name(), "group 1");
    EXPECT_EQ(chunks[0]->childCount(), 3);
    EXPECT_EQ(chunks[1]->childCount(), 2);
    // The chunk sits at the mean of its cubes: (0 + 1 + 2) / 3 = 1 here and (3 + 4) / 2 = 3.5 for
    // the other.
    EXPECT_EQ(chunks[0]->position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(chunks[1]->position(), glm::vec3(3.5f, 0, 0));
    EXPECT_EQ(chunks[1]->GetChild(0)->position(), glm::vec3(3, 0, 0));  // world pose kept
    // The cubes have moved under the groups, and the two groups are now the model's only children.
    EXPECT_EQ(model->childCount(), 2);
    // Splitting also switches off the object in targetMesh.
    EXPECT_FALSE(target->activeSelf());

    EXPECT_EQ(TestSpawn::CalCenterGroupObjects({}), glm::vec3(0));
    LogCapture log;
    auto* empty = GameObject::Create("empty")->transform();
    // An empty model gives an empty list and a log line, and no group object is left under it.
    EXPECT_TRUE(spawn->SplitVoxelModel(empty, 1, 1, 1).empty());
    EXPECT_TRUE(log.Contains("\"empty\" has no cubes"));
    EXPECT_EQ(empty->childCount(), 0);
}

TEST_F(VoxelPipelineTest, MergeMeshGivesEveryVertexItsCubesColour) {
    const std::vector<Color32> colours = {{64, 96, 128, 255}, {224, 0, 192, 255}, {0, 32, 0, 255}};
    Transform* model = Model({{5, 1, 0}, {6, 1, 0}, {6, 2, 0}}, colours);
    // With no slices the whole model becomes one chunk, so the merge sees all three cubes.
    const auto chunks = spawn->SplitVoxelModel(model, 0, 0, 0);
    ASSERT_EQ(chunks.size(), 1u);
    Transform* chunk = chunks[0];
    const glm::vec3 before = chunk->position();
    ASSERT_TRUE(spawn->MergeMesh(chunk));
    EXPECT_EQ(chunk->position(), before);
    const auto* filter = chunk->gameObject()->GetComponent<MeshFilter>();
    ASSERT_TRUE(filter && filter->sharedMesh);
    const Mesh& mesh = *filter->sharedMesh;
    // Three cubes of 24 vertices each.
    ASSERT_EQ(mesh.vertexCount(), 72);
    ASSERT_EQ(mesh.uv().size(), 72u);
    EXPECT_EQ(mesh.subMeshCount(), 1);
    for (int cube = 0; cube < 3; ++cube) {
        const glm::vec2 uv = *spawn->GetUVCoord(colours[size_t(cube)]);
        // The vertices of a cube stay together and the cubes follow in child order, so cube 1 owns
        // vertices 24 to 47.
        for (int v = 0; v < 24; ++v) EXPECT_EQ(mesh.uv()[size_t(cube * 24 + v)], uv) << cube << " " << v;
    }
    // The merged vertices sit where the cubes were, relative to the chunk.
    Bounds world = mesh.bounds().Transformed(chunk->localToWorldMatrix());
    // The centres span x 5 to 6 and y 1 to 2 at z 0; half an edge more on each side gives these
    // limits. The mesh holds local positions, so they pass through the chunk's matrix first.
    EXPECT_EQ(world.min(), glm::vec3(4.5f, 0.5f, -0.5f));
    EXPECT_EQ(world.max(), glm::vec3(6.5f, 2.5f, 0.5f));
    EXPECT_EQ(chunk->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial(), spawn->matBaseColor);

    // A second merge in the same frame skips the cubes the first one destroyed.
    LogCapture log;
    EXPECT_FALSE(spawn->MergeMesh(chunk));
    EXPECT_TRUE(log.Contains("holds no meshes"));
    // The refused merge has to leave the earlier mesh in place rather than put an empty one there.
    EXPECT_EQ(filter->sharedMesh->vertexCount(), 72);
    // The step carries out the destruction of the merged cubes, after which the chunk has no
    // children.
    Runtime::Get().Step(0.02);
    EXPECT_EQ(chunk->childCount(), 0);
}

TEST_F(VoxelPipelineTest, MergeMeshGivesCoordinatesToAnyVertexCount) {
    // A part that is not a 24-vertex cube still gets one coordinate per vertex.
    Transform* model = Model({{0, 0, 0}}, {{0, 0, 64, 255}});
    auto* quad = GameObject::Create("quad", model);
    quad->AddComponent<MeshFilter>()->sharedMesh = Mesh::Builtin("Builtin/Quad");
    quad->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(MaterialKind::Lit));
    const int quadVerts = Mesh::Builtin("Builtin/Quad")->vertexCount();
    // MergeMesh also works on a model that was never split, with its parts as direct children.
    ASSERT_TRUE(spawn->MergeMesh(model));
    const Mesh& mesh = *model->gameObject()->GetComponent<MeshFilter>()->sharedMesh;
    ASSERT_EQ(mesh.vertexCount(), 24 + quadVerts);
    EXPECT_EQ(mesh.uv().size(), size_t(24 + quadVerts));
    EXPECT_EQ(mesh.uv()[0], *spawn->GetUVCoord({0, 0, 64, 255}));
    // The quad's material was given no colour. Its vertices are expected to be white, which maps
    // to the palette's last pixel.
    EXPECT_EQ(mesh.uv().back(), *spawn->GetUVCoord({255, 255, 255, 255}));

    spawn->textureMain.reset();
    LogCapture log;
    // This chunk has no children either, but the message is about the palette, so that is what
    // gets reported when both are missing.
    EXPECT_FALSE(spawn->MergeMesh(GameObject::Create("chunk")->transform()));
    EXPECT_TRUE(log.Contains("no palette texture"));
}

TEST_F(VoxelPipelineTest, GenerateCubeFromPlyCentresColouredCubes) {
    std::string text = "ply\nend_header\n";
    text += "0 0 0 32 64 128\n";     // z x y r g b
    text += "2 4 1 255 0 0\n";
    // Putting the text straight into the resource cache lets modelPath find it without a file on
    // disk.
    Resources::Insert<TextAsset>("Test/model", std::make_shared<TextAsset>("model", text));
    spawn->modelPath = "Test/model";
    spawn->modelName = "voxels";
    Transform* root = spawn->GenerateCubeFromPly(false);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->gameObject()->name(), "voxels");
    ASSERT_EQ(root->childCount(), 2);
    // With z first, the second line is the point (4, 1, 2). The middle between it and the origin
    // is (2, 0.5, 1), and subtracting that gives both positions.
    EXPECT_EQ(root->GetChild(0)->localPosition(), glm::vec3(-2, -0.5f, -1));
    EXPECT_EQ(root->GetChild(1)->localPosition(), glm::vec3(2, 0.5f, 1));
    const Color c = root->GetChild(0)->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial()->color();
    EXPECT_EQ(c.ToColor32(), Color32(32, 64, 128, 255));

    Resources::Insert<TextAsset>("Test/none", std::make_shared<TextAsset>("none", "ply\nend_header\n"));
    spawn->modelPath = "Test/none";
    // Comparing the number of roots before and after shows that a refused model leaves no empty
    // root object in the world.
    const size_t roots = GameObject::AllRoots().size();
    LogCapture log;
    EXPECT_EQ(spawn->GenerateCubeFromPly(false), nullptr);
    EXPECT_TRUE(log.Contains("\"Test/none\" has no points"));
    EXPECT_EQ(GameObject::AllRoots().size(), roots);
}

namespace {
// The positions of a solid block, z running fastest. In a 3 x 3 x 3 block only (1, 1, 1) has a
// neighbour on all six sides, so it is the one cube the hiding tests expect to lose.
std::vector<glm::vec3> Block(int nx, int ny, int nz) {
    std::vector<glm::vec3> at;
    for (int x = 0; x < nx; ++x)
        for (int y = 0; y < ny; ++y)
            for (int z = 0; z < nz; ++z) at.push_back({float(x), float(y), float(z)});
    return at;
}
} // namespace

TEST_F(VoxelPipelineTest, RemoveBlockInsideDestroysOnlyCoveredCubes) {
    Transform* model = Model(Block(3, 3, 3));
    // RemoveBlockInside is called on its own here, so the test supplies the colliders. In the
    // split test below none are added beforehand.
    for (Transform* cube : model->children()) PhysicsPieceUltil::AddBoxCollider(cube->gameObject(), glm::vec3(1), glm::vec3(0));
    spawn->trContainVoxelModel = model;
    ASSERT_TRUE(spawn->RemoveBlockInside());
    // The covered cube is counted as gone only after the step: 27 - 1 = 26.
    Runtime::Get().Step(0.02);
    ASSERT_EQ(model->childCount(), 26);
    for (Transform* cube : model->children()) EXPECT_NE(cube->position(), glm::vec3(1, 1, 1));
    spawn->trContainVoxelModel = nullptr;
    // With no container set the call reports false instead of touching anything.
    EXPECT_FALSE(spawn->RemoveBlockInside());
}

TEST_F(VoxelPipelineTest, SplitRemovesHiddenCubesPerChunkAndDropsTheBoxColliders) {
    Transform* model = Model(Block(3, 3, 3));
    LogCapture log;
    const auto chunks = spawn->SplitVoxelModel(model, 0, 0, 0);
    ASSERT_EQ(chunks.size(), 1u);
    // No step has run yet, so the hidden cube must already be out of the chunk by the time the
    // split returns. The merge below relies on this.
    EXPECT_EQ(chunks[0]->childCount(), 26);
    EXPECT_EQ(log.Count("destroy"), 1);
    // Box colliders are not to outlive the split, so the cubes that remain carry none.
    for (Transform* cube : chunks[0]->children()) EXPECT_EQ(PhysicsPieceUltil::Describe(cube->gameObject()).boxColliders, 0);
    // Merged in the same frame: 24 vertices per remaining cube.
    ASSERT_TRUE(spawn->MergeMesh(chunks[0]));
    EXPECT_EQ(chunks[0]->gameObject()->GetComponent<MeshFilter>()->sharedMesh->vertexCount(), 26 * 24);
}

TEST_F(VoxelPipelineTest, BorderCubesChangeChunkByTheSwapChance) {
    struct Case {
        int probability;
        int first, second;
    };
    // Five cubes in a row cut at x = 2: 3 and 2. At 100 the first chunk takes the touched cube,
    // then the next one it now touches.
    const Case cases[] = {{0, 3, 2}, {100, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probability);
        spawn->probabilitySwapBlock = c.probability;
        Transform* model = Model(Block(5, 1, 1));
        const auto chunks = spawn->SplitVoxelModel(model, 1, 0, 0);
        ASSERT_EQ(chunks.size(), 2u);
        EXPECT_EQ(chunks[0]->childCount(), c.first);
        // A chunk that lost all its cubes is still in the returned list, so code that goes through
        // the chunks has to expect one without children.
        EXPECT_EQ(chunks[1]->childCount(), c.second);
        // Removed at once, not at the next step, so that this case's cubes are not in the way of
        // the next case's.
        Object::DestroyImmediate(model->gameObject());
    }
}

namespace {
// A lit cube drawn and collided at `at`, `size` on every side.
GameObject* SolidBox(const glm::vec3& at, float size) {
    GameObject* box = GameObject::Create("solid");
    box->transform()->SetPosition(at);
    // The mesh and the collider are both one unit in size; the scale on the transform brings them
    // to the wanted size together.
    box->transform()->SetLocalScale(glm::vec3(size));
    box->AddComponent<MeshFilter>()->sharedMesh = Mesh::Builtin("Builtin/Cube");
    box->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(MaterialKind::Lit));
    PhysicsPieceUltil::AddBoxCollider(box, glm::vec3(1), glm::vec3(0));
    return box;
}
} // namespace

TEST_F(VoxelPipelineTest, GenerateCubeShapeFillsColumnsFromTheFirstSurfaceUp) {
    // Bounds (-1.5, -0.5, -1.5)-(1.5, 2.5, 1.5): columns x, z in {-1, 0, 1}, y scanned from -2
    // to 2; the ray up from y = -1 meets the bottom, and y = 0, 1, 2 lie inside. The cubes'
    // own colliders (the second run) must not stop the fill.
    for (bool cubesCollide : {false, true}) {
        SCOPED_TRACE(cubesCollide);
        // Changes the template itself, so every cube the second run makes has a collider.
        if (cubesCollide) PhysicsPieceUltil::AddBoxCollider(spawn->cubePrefab.get(), glm::vec3(1), glm::vec3(0));
        GameObject* target = SolidBox({0, 1, 0}, 3);
        Transform* shape = spawn->GenerateCubeShape(target->transform());
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->gameObject()->name(), "containCubeModel");
        EXPECT_EQ(shape->position(), glm::vec3(0, 1, 0));
        // Nine columns of four cubes, at y = -1, 0, 1 and 2.
        ASSERT_EQ(shape->childCount(), 3 * 3 * 4);
        std::set<std::tuple<float, float, float>> at;
        for (Transform* cube : shape->children()) {
            const glm::vec3 p = cube->position();
            at.insert({p.x, p.y, p.z});
            EXPECT_GE(p.y, -1);
            EXPECT_LE(p.y, 2);
        }
        // The set drops equal positions, so 36 entries for 36 children means no point was filled
        // twice.
        EXPECT_EQ(at.size(), 36u) << "one cube per point";
        // Both objects go immediately; if they waited for a step, their colliders would still be
        // there for the next run.
        Object::DestroyImmediate(shape->gameObject());
        Object::DestroyImmediate(target);
    }
}

TEST_F(VoxelPipelineTest, GenerateCubeShapeRefusesWhatItCannotScan) {
    LogCapture log;
    GameObject* bare = GameObject::Create("bare");
    // This object has neither a mesh nor a collider, so there are no bounds to scan.
    EXPECT_EQ(spawn->GenerateCubeShape(bare->transform()), nullptr);
    EXPECT_EQ(spawn->GenerateCubeShape(nullptr), nullptr);
    // A cube 1000 units wide would need about 1000 * 1000 * 1000 points, so it is refused before
    // any cube is made.
    GameObject* huge = SolidBox({0, 0, 0}, 1000);
    EXPECT_EQ(spawn->GenerateCubeShape(huge->transform()), nullptr);
    // Floats near 3e9 lie 256 apart, so adding 1 does not change the value and a scan in unit
    // steps would not advance.
    GameObject* far = SolidBox({3e9f, 0, 0}, 1);  // small, but beyond what a whole step can count
    EXPECT_EQ(spawn->GenerateCubeShape(far->transform()), nullptr);
    const auto lines = log.Lines();
    // One error line for each of the four refusals, and no container object left over from any of
    // them.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const LogLine& l) { return l.type == LogType::Error; }), 4);
    EXPECT_EQ(GameObject::Find("containCubeModel"), nullptr);
}

TEST_F(VoxelPipelineTest, InsideChecksLogWhenTheyMeetACollider) {
    struct Case {
        const char* what;
        glm::vec3 box;
        bool ray, sphere;
    };
    // The spawner stands at the origin facing +z.
    const Case cases[] = {{"ahead within 15", {0, 0, 10}, true, false},
                          {"ahead beyond 15", {0, 0, 20}, false, false},
                          {"behind", {0, 0, -10}, false, false},
                          {"around the spawner", {0, 0, 0.4f}, false, true}};
    // The boxes are one unit wide, so the one at 10 shows its near face at 9.5, inside the ray's
    // reach, and the one at 20 at 19.5, outside it. The box at 0.4 spans z -0.1 to 0.9 and so
    // encloses the spawner: a ray that starts inside a collider does not report it, while the
    // sphere check does.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* box = SolidBox(c.box, 1);
        LogCapture log;
        EXPECT_EQ(spawn->CheckRaycastInside(), c.ray);
        EXPECT_EQ(spawn->CheckSphereCast(), c.sphere);
        // Each check that meets something writes one line, so the count is the number of checks
        // that were true.
        EXPECT_EQ(log.Count("inside"), int(c.ray) + int(c.sphere));
        // Removed immediately, so the next case meets only its own box.
        Object::DestroyImmediate(box);
    }
}

TEST_F(VoxelPipelineTest, RemoveFaceCubeDropsTheNamedFacesOfACopy) {
    const auto mesh = spawn->cubePrefab->GetComponent<MeshFilter>()->sharedMesh;
    // No faces named means nothing is dropped, and all 24 corners come back.
    EXPECT_EQ(spawn->RemoveFaceCube(nullptr, {}).size(), 24u);
    const auto kept = spawn->RemoveFaceCube(nullptr, {DirectionType::Up, DirectionType::Right});
    // Two faces of four corners go, 24 - 8 = 16. At the bottom's height that leaves the bottom
    // face's own four corners and two from each of the three side faces still there, ten in all.
    ASSERT_EQ(kept.size(), 16u);
    // The bottom and left faces keep all their corners; top and right lose theirs except where
    // other faces share the position.
    EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](const glm::vec3& v) { return v.y == -0.5f; }), 4 + 2 + 2 + 2);
    const auto all = spawn->RemoveFaceCube(nullptr, {DirectionType::Foward, DirectionType::Back, DirectionType::Up,
                                                     DirectionType::Down, DirectionType::Right, DirectionType::Left});
    EXPECT_TRUE(all.empty());
    // The template's mesh is shared with every copy of the cube, so removing faces from it in
    // place would change all of them.
    EXPECT_EQ(mesh->vertexCount(), 24) << "the template's mesh is left alone";
}
