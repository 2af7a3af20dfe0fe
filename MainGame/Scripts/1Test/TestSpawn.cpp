/*
 * Builds a model of coloured cubes from a point file, thins it, cuts it into a grid of chunks and
 * bakes the chunks into single meshes. The keys in Update drive this path: the root that
 * GenerateCubeFromPly returns is kept in trContainVoxelModel, and the thinning and the split work
 * on that root. SplitVoxelModel leaves the cubes grouped under chunk objects, and MergeMesh then
 * replaces a chunk's cubes with one mesh coloured through textureMain. Covered cubes and borders
 * are found with physics rays, so the cubes need colliders until the split is over.
 */
#include "MainGame/Scripts/1Test/TestSpawn.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>
#include <glm/gtx/string_cast.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/IO/DataPath.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/Bounds.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Core/Random.h"
#include "MainGame/Scripts/Utils/FileUltil.h"
#include "MainGame/Scripts/Utils/PhysicsPieceUltil.h"
#include "MainGame/Scripts/Utils/ReadFilePly.h"

using Engine::GameObject;
using Engine::Transform;

namespace {

// The outer boundaries of a split: the limits of a 32-bit signed integer, as floats.
constexpr float kFarLow = -2147483648.0f;
constexpr float kFarHigh = 2147483648.0f;

// The clamp comes before the cast, because a float outside 0 to 255 has no defined uint8_t value.
// Under the default rounding mode halves go to the even number: 0.5 gives 127.5 and so 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Engine::Color32 ToColor32HalfEven(const Engine::Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Measured from a cube's centre with cubes one unit apart: a neighbour's near face is 0.5 away and
// is met, while the next cube past a gap starts at 1.5 and is not.
constexpr float kProbeLength = 1;
// Right, left, up, down, back, forward.
constexpr glm::vec3 kSixSides[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 1}};
// Forward, back, left, right.
constexpr glm::vec3 kFlatSides[] = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}};

// Gives slices + 2 limits, hence slices + 1 cells. For min 0, size 9 and 2 slices the width is 3
// and the limits are far low, 3, 6, far high. The true minimum and maximum are not limits
// themselves, so rounding cannot push an edge cube out. With slices below 1 a single cell spans
// the axis.
std::vector<float> Boundaries(float min, float size, int slices) {
    const float width = slices < 1 ? 0.0f : size / float(slices + 1);
    std::vector<float> out{kFarLow};
    for (int n = 1; n <= slices; ++n) out.push_back(min + width * float(n));
    out.push_back(kFarHigh);
    return out;
}

// Children still in the scene (a destroy earlier in the frame has not happened yet).
std::vector<Transform*> LiveChildren(const Transform* t) {
    // The result is a separate list, so callers can reparent or destroy the children while they
    // walk it.
    std::vector<Transform*> out;
    for (Transform* c : t->children())
        if (!c->gameObject()->IsDestroying()) out.push_back(c);
    return out;
}

} // namespace

void TestSpawn::Start() {
    if (testMesh) {
        const auto* filter = testMesh->GetComponent<Engine::MeshFilter>();
        Engine::Debug::Log(std::to_string(filter && filter->sharedMesh ? filter->sharedMesh->vertexCount() : 0));
    }
    if (cubePrefab) {
        // Integer halves centre the grid on x and z while y grows from 0: a sizeX of 5 gives x
        // from -2 to 2, a sizeX of 4 gives -2 to 1. A size of 0 makes no cubes.
        for (int i = 0; i < sizeX; ++i)
            for (int j = 0; j < sizeY; ++j)
                for (int k = 0; k < sizeZ; ++k)
                    Object::Instantiate(cubePrefab, glm::vec3(-(sizeX / 2) + i, j, -(sizeZ / 2) + k), glm::quat(1, 0, 0, 0));
    }
    Engine::Debug::Log(glm::to_string(glm::vec3(1, 1, 1)));
    Engine::Debug::Log(glm::to_string(glm::vec3(0, 0, 0)));
}

void TestSpawn::Update() {
    // A failed build stores null here, after which R and S log an error until G succeeds.
    if (Engine::Input::GetKeyDown(Engine::KeyCode::G)) trContainVoxelModel = GenerateCubeFromPly(false);
    if (Engine::Input::GetKeyDown(Engine::KeyCode::R)) RemoveBlockInside();
    if (Engine::Input::GetKeyDown(Engine::KeyCode::S)) {
        if (!trContainVoxelModel) {
            Engine::Debug::LogError("TestSpawn: no model to split (key G builds one)");
            return;
        }
        // The sizes of the start grid serve here as numbers of cuts, and n cuts give n + 1 cells
        // along an axis.
        SplitVoxelModel(trContainVoxelModel, sizeZ, sizeY, sizeX);
        // By now the cubes sit under chunk objects, so these children are the chunks. A chunk that
        // lost its last cube to a neighbour makes MergeMesh log and return false, and the loop
        // goes on with the others.
        for (Transform* chunk : LiveChildren(trContainVoxelModel)) MergeMesh(chunk);
    }
}

Transform* TestSpawn::GenerateCubeFromPly(bool /*isSetParentCenterModel*/) {
    if (!cubePrefab) {
        Engine::Debug::LogError("GenerateCubeFromPly: no cube template is set");
        return nullptr;
    }
    const std::vector<ReadFilePly::ModelPlyCube> points = ReadFilePly::ParsePlyFile(modelPath);
    Engine::Debug::Log(std::to_string(points.size()));
    if (points.empty()) {
        Engine::Debug::LogError("GenerateCubeFromPly: \"" + modelPath + "\" has no points");
        return nullptr;
    }
    GameObject* root = GameObject::Create(modelName);
    // The box starts at the first point with no size; starting at the origin would pull the centre
    // towards it for a model that lies far away.
    Engine::Bounds box(glm::vec3(points[0].x, points[0].y, points[0].z), glm::vec3(0));
    for (const auto& p : points) {
        const glm::vec3 at(p.x, p.y, p.z);
        GameObject* cube = Object::Instantiate(cubePrefab, at, glm::quat(1, 0, 0, 0), root->transform());
        // The file's 0 to 255 channels become 0 to 1, so 51 is stored as 0.2. MergeMesh later
        // reads the colour back from the cube's renderer to choose a palette pixel.
        if (auto* renderer = cube->GetComponent<Engine::MeshRenderer>(); renderer && renderer->material())
            renderer->material()->SetColor(Engine::Color(p.red / 255.0f, p.green / 255.0f, p.blue / 255.0f, 1));
        box.Encapsulate(cube->transform()->position());
    }
    // Centring has to wait until the box holds all points. Cubes at x 0 to 3 have their centre at
    // 1.5 and end at -1.5 to 1.5 around the root.
    for (Transform* cube : root->transform()->children()) cube->SetLocalPosition(cube->localPosition() - box.center);
    return root->transform();
}

bool TestSpawn::RemoveBlockInside() {
    if (!trContainVoxelModel) {
        Engine::Debug::LogError("RemoveBlockInside: no model (key G builds one)");
        return false;
    }
    // Covered cubes are gathered first and destroyed afterwards, so the verdict on one cube does
    // not depend on whether its neighbour was judged before it.
    std::vector<Transform*> covered;
    for (Transform* cube : LiveChildren(trContainVoxelModel))
        if (PhysicsPieceUltil::AllRaysHit(cube->position(), kSixSides, kProbeLength)) covered.push_back(cube);
    for (auto it = covered.rbegin(); it != covered.rend(); ++it) Object::Destroy((*it)->gameObject());
    return true;
}

bool TestSpawn::CellContains(const Cell& c, const glm::vec3& p) {
    // The open lower and closed upper limits give a point on a shared limit to exactly one cell:
    // with limits 3 and 6, x = 3 belongs to the cell below and x = 6 to this one.
    return c[0] < p.x && p.x <= c[1] && c[2] < p.y && p.y <= c[3] && c[4] < p.z && p.z <= c[5];
}

std::vector<TestSpawn::Cell> TestSpawn::SplitCells(const std::vector<glm::vec3>& positions, int maxSliceX,
                                                   int maxSliceY, int maxSliceZ) {
    if (positions.empty()) return {};
    Engine::Bounds box(positions[0], glm::vec3(0));
    for (const glm::vec3& p : positions) box.Encapsulate(p);
    const glm::vec3 min = box.min(), size = box.size();
    const auto xs = Boundaries(min.x, size.x, maxSliceX);
    const auto ys = Boundaries(min.y, size.y, maxSliceY);
    const auto zs = Boundaries(min.z, size.z, maxSliceZ);
    std::vector<Cell> cells;
    // A cell's place in the list is (x * ny + y) * nz + z, where ny and nz count the cells on
    // those axes. Slices of 1, 0 and 2 give 2 * 1 * 3 = 6 cells, and x 1, y 0, z 2 is number 5.
    // SplitVoxelModel uses this number in the chunk's name.
    cells.reserve((xs.size() - 1) * (ys.size() - 1) * (zs.size() - 1));
    for (size_t x = 0; x + 1 < xs.size(); ++x)
        for (size_t y = 0; y + 1 < ys.size(); ++y)
            for (size_t z = 0; z + 1 < zs.size(); ++z)
                cells.push_back({xs[x], xs[x + 1], ys[y], ys[y + 1], zs[z], zs[z + 1]});
    return cells;
}

std::vector<Transform*> TestSpawn::SplitVoxelModel(Transform* trContainModel, int maxSliceX, int maxSliceY,
                                                   int maxSliceZ) {
    if (!trContainModel) {
        Engine::Debug::LogError("SplitVoxelModel: no model is set");
        return {};
    }
    const std::vector<Transform*> cubes = LiveChildren(trContainModel);
    if (cubes.empty()) {
        Engine::Debug::LogError("SplitVoxelModel: \"" + trContainModel->gameObject()->name() + "\" has no cubes");
        return {};
    }
    std::vector<glm::vec3> positions;
    positions.reserve(cubes.size());
    for (const Transform* c : cubes) positions.push_back(c->position());
    const std::vector<Cell> cells = SplitCells(positions, maxSliceX, maxSliceY, maxSliceZ);
    Engine::Debug::Log(std::to_string(cells.size()));

    std::vector<std::vector<Transform*>> groups(cells.size());
    for (size_t i = 0; i < cubes.size(); ++i) {
        // Cells do not overlap, so the first match is the sole one. On an axis where the model is
        // flat, all inner limits coincide and every cube falls into the first cell. A cube beyond
        // the far limits matches none and stays directly under the model.
        const auto cell = std::find_if(cells.begin(), cells.end(), [&](const Cell& c) { return CellContains(c, positions[i]); });
        if (cell != cells.end()) groups[size_t(cell - cells.begin())].push_back(cubes[i]);
    }
    // The two ray passes below can meet a cube only through a collider, so cubes without a box get
    // a unit one.
    for (Transform* cube : cubes)
        if (!PhysicsPieceUltil::HasBoxCollider(cube->gameObject()))
            PhysicsPieceUltil::AddBoxCollider(cube->gameObject(), glm::vec3(1), glm::vec3(0));
    // Switched off before the rays are cast, so that this object cannot answer them in place of a
    // cube.
    if (targetMesh) targetMesh->SetActive(false);

    std::vector<Transform*> chunks;
    for (size_t n = 0; n < groups.size(); ++n) {
        if (groups[n].empty()) continue;
        Engine::Debug::Log(std::to_string(groups[n].size()));
        // The number is that of the cell, not a running count: if cells 0 and 2 hold cubes and
        // cell 1 is empty, the names are "group 0" and "group 2".
        GameObject* chunk = GameObject::Create("group " + std::to_string(n), trContainModel);
        // The chunk is moved while it is still empty; moving it after the cubes have joined would
        // carry them along.
        chunk->transform()->SetPosition(CalCenterGroupObjects(groups[n]));
        for (Transform* cube : groups[n]) cube->SetParent(chunk->transform(), true);
        chunks.push_back(chunk->transform());
    }
    RemoveHiddenCubes(chunks);
    RaggedBorders(chunks);
    // Colliders go last because both passes above depend on them. Boxes that a cube already had
    // before the split are removed as well.
    for (Transform* chunk : chunks) {
        chunk->gameObject()->SetActive(true);
        for (Transform* cube : chunk->children()) PhysicsPieceUltil::RemoveBoxColliders(cube->gameObject());
    }
    return chunks;
}

// Because neighbouring chunks are switched off, a cube on a chunk's outer face counts as uncovered
// even where another chunk touches it, and each chunk keeps a full shell. From a solid block of 3
// x 3 x 3 cubes just the middle one goes and 26 stay.
void TestSpawn::RemoveHiddenCubes(const std::vector<Transform*>& chunks) {
    // Rays of one chunk meet only its own cubes: the others are hidden meanwhile. Covered cubes
    // go at once, so that the borders step and the merge never see them.
    for (Transform* chunk : chunks) {
        for (Transform* other : chunks) other->gameObject()->SetActive(other == chunk);
        // All are judged before any goes, so a removed cube still covers its neighbours.
        std::vector<Transform*> covered;
        const std::vector<Transform*> cubes = chunk->children();
        for (auto it = cubes.rbegin(); it != cubes.rend(); ++it)
            if (PhysicsPieceUltil::AllRaysHit((*it)->position(), kSixSides, kProbeLength)) covered.push_back(*it);
        for (Transform* cube : covered) {
            Object::DestroyImmediate(cube->gameObject());
            Engine::Debug::Log("destroy");
        }
    }
    // The loop leaves just the last chunk active, and RaggedBorders has to meet the cubes of
    // neighbouring chunks.
    for (Transform* chunk : chunks) chunk->gameObject()->SetActive(true);
}

// The chunk being visited pulls in neighbours' cubes; it gives none away during its turn, so the
// growing loop ends. A later chunk may take a cube back, which makes the result depend on the
// chunk order as well as on the draws. With a chance of 15, draws 0 to 14 move the cube.
void TestSpawn::RaggedBorders(const std::vector<Transform*>& chunks) {
    for (Transform* chunk : chunks) {
        // The count is read at every step: cubes that join are visited too.
        for (int i = 0; i < chunk->childCount(); ++i) {
            const glm::vec3 at = chunk->GetChild(i)->position();
            for (const glm::vec3& side : kFlatSides) {
                GameObject* hit = PhysicsPieceUltil::RayHit(at, side, kProbeLength);
                if (!hit || hit->transform()->parent() == chunk) continue;
                if (Engine::Random::Range(0, 100) < probabilitySwapBlock) hit->transform()->SetParent(chunk, true);
            }
        }
    }
}

// This is the middle of the extent, not the average: positions at x 0, 0 and 3 give 1.5, not 1.
glm::vec3 TestSpawn::CalCenterGroupObjects(const std::vector<Transform*>& objects) {
    if (objects.empty()) return glm::vec3(0);
    Engine::Bounds box(objects[0]->position(), glm::vec3(0));
    for (const Transform* t : objects) box.Encapsulate(t->position());
    return box.center;
}

std::optional<glm::vec2> TestSpawn::GetUVCoord(Engine::Color32 colour) const {
    if (!textureMain || textureMain->width() == 0 || textureMain->height() == 0) return std::nullopt;
    const int w = textureMain->width(), h = textureMain->height();
    // The start value exceeds the largest possible distance, 3 * 255 = 765, so the first pixel is
    // always taken. The whole palette is scanned on each call, and alpha plays no part.
    int bestX = 0, bestY = 0, best = std::numeric_limits<int>::max();
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const Engine::Color32 p = textureMain->GetPixel(x, y);
            const int d = std::abs(p.r - colour.r) + std::abs(p.g - colour.g) + std::abs(p.b - colour.b);
            if (d < best) {
                best = d;
                bestX = x;
                bestY = y;
            }
        }
    }
    // The half pixel aims at the pixel's middle, away from its neighbours' colours. In a 32 x 8
    // palette, pixel (3, 2) gives (3.5 / 32, 2.5 / 8) = (0.109375, 0.3125).
    return glm::vec2((float(bestX) + 0.5f) / float(w), (float(bestY) + 0.5f) / float(h));
}

bool TestSpawn::MergeMesh(Transform* trContainMesh) {
    if (!trContainMesh) {
        Engine::Debug::LogError("MergeMesh: no chunk is set");
        return false;
    }
    if (!textureMain) {
        Engine::Debug::LogError("MergeMesh: no palette texture is set");
        return false;
    }
    // Each part brings its own vertices and its own colour, so every vertex gets a coordinate
    // whatever the parts' vertex counts.
    struct Part {
        Engine::MeshFilter* filter;
        glm::vec2 uv;
    };
    GameObject* chunk = trContainMesh->gameObject();
    std::vector<Part> parts;
    // The search starts at the children, so a mesh already merged into the chunk itself is not
    // gathered again.
    for (Transform* child : LiveChildren(trContainMesh)) {
        for (Engine::MeshFilter* f : child->gameObject()->GetComponentsInChildren<Engine::MeshFilter>(false)) {
            if (!f->sharedMesh || f->gameObject()->IsDestroying()) continue;
            const auto* renderer = f->gameObject()->GetComponent<Engine::MeshRenderer>();
            const Engine::Color colour = renderer && renderer->sharedMaterial() ? renderer->sharedMaterial()->color()
                                                                                : Engine::Color::white();
            parts.push_back({f, *GetUVCoord(ToColor32HalfEven(colour))});
        }
    }
    if (parts.empty()) {
        Engine::Debug::LogError("MergeMesh: \"" + chunk->name() + "\" holds no meshes");
        return false;
    }

    auto* renderer = chunk->GetComponent<Engine::MeshRenderer>();
    if (!renderer) renderer = chunk->AddComponent<Engine::MeshRenderer>();
    renderer->SetSharedMaterial(matBaseColor);
    const glm::vec3 position = trContainMesh->position();
    // With the chunk at the origin, the parts' world matrices place vertices relative to the
    // chunk. For a chunk at x 10 and a cube at x 11, the cube's vertices are baked around 1, and
    // restoring the position at the end shows them around 11 again. Without this step the offset
    // would count twice.
    trContainMesh->SetPosition(glm::vec3(0));

    std::vector<Engine::CombineInstance> combine;
    std::vector<glm::vec2> uvs;
    combine.reserve(parts.size());
    // Both lists are filled in the same order, and a part adds as many coordinates as its mesh has
    // vertices. Two meshes of 24 vertices give 48 coordinates, the first 24 for the first mesh.
    for (const Part& p : parts) {
        combine.push_back({p.filter->sharedMesh, 0, p.filter->transform()->localToWorldMatrix()});
        uvs.insert(uvs.end(), size_t(p.filter->sharedMesh->vertexCount()), p.uv);
    }
    // The parts go once their meshes, matrices and vertex counts have been read; the merge below
    // works from the two lists.
    for (const Part& p : parts) Object::Destroy(p.filter->gameObject());

    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->CombineMeshes(combine, true, true);
    // The coordinates follow the order of the combined parts, so they are set before Optimize
    // works on the mesh.
    mesh->SetUVs(std::move(uvs));
    mesh->RecalculateNormals();
    mesh->Optimize();

    auto* filter = chunk->GetComponent<Engine::MeshFilter>();
    if (!filter) filter = chunk->AddComponent<Engine::MeshFilter>();
    filter->sharedMesh = std::move(mesh);
    trContainMesh->SetPosition(position);
    return true;
}

std::shared_ptr<Engine::Texture2D> TestSpawn::MakeRGBTextureArray() {
    auto tex = std::make_shared<Engine::Texture2D>(32, 8);
    // Four 8 x 8 tiles lie side by side, one per blue level. For k 1, i 3, j 2 pixel (11, 2)
    // becomes (96, 64, 64). The brightest entry is (224, 224, 192), so GetUVCoord maps white to it
    // at a distance of 31 + 31 + 63 = 125.
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j)
                tex->SetPixel(i + 8 * k, j, Engine::Color32(uint8_t(32 * i), uint8_t(32 * j), uint8_t(64 * k), 255));
    return tex;
}

bool TestSpawn::CreateRGBTextureArray() {
    try {
        FileUltil::WriteFile(Engine::DataPath::PersistentDataPath() + "/texturearray4.png",
                             MakeRGBTextureArray()->EncodeToPNG(), true);
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("CreateRGBTextureArray: ") + e.what());
        return false;
    }
    return true;
}

Transform* TestSpawn::GenerateCubeShape(Transform* trTargert) {
    if (!cubePrefab) {
        Engine::Debug::LogError("GenerateCubeShape: no cube template is set");
        return nullptr;
    }
    const auto* renderer = trTargert ? trTargert->gameObject()->GetComponent<Engine::Renderer>() : nullptr;
    if (!renderer) {
        Engine::Debug::LogError("GenerateCubeShape: the target draws nothing");
        return nullptr;
    }
    const Engine::Bounds b = renderer->bounds();
    const glm::vec3 min = b.min(), max = b.max();
    // Whole steps from the truncated minimum (two lower in y) while below the maximum; the
    // coordinates are checked first so that truncating them to int is defined.
    auto within = [](const glm::vec3& v) {
        // A comparison with NaN is false, so bounds that are not numbers fail here together with
        // those that are too large.
        return glm::all(glm::lessThanEqual(glm::abs(v), glm::vec3(kMaxShapeCoordinate)));
    };
    // Counts the whole steps of one loop below: from 0 to 2.5 it visits 0, 1 and 2, and ceil(2.5)
    // is 3. Working in double keeps the product of three axes from overflowing. A box from 0 to 3
    // on all axes costs 3 * 3 * 5 = 45 probes.
    auto steps = [](double from, double to) { return to > from ? std::ceil(to - from) : 0.0; };
    const double probes = within(min) && within(max)
                              ? steps(std::trunc(min.x), max.x) * steps(std::trunc(min.z), max.z) *
                                    steps(std::trunc(min.y) - 2, max.y)
                              : double(kMaxShapeProbes) + 1;
    if (probes > double(kMaxShapeProbes)) {
        Engine::Debug::LogError("GenerateCubeShape: \"" + trTargert->gameObject()->name() +
                                "\" is too large to scan in unit steps");
        return nullptr;
    }
    GameObject* container = GameObject::Create("containCubeModel");
    container->transform()->SetPosition(trTargert->position());
    // The new cubes may carry colliders: the scan must meet the target only, so they stay out
    // of the queries (inactive) until it ends.
    container->SetActive(false);
    auto place = [&](const glm::vec3& at) {
        Object::Instantiate(cubePrefab, at, glm::quat(1, 0, 0, 0), container->transform());
    };
    const glm::vec3 up(0, 1, 0), down(0, -1, 0);
    // The coordinate limit also keeps these loops exact, as a float holds every whole number up to
    // 2^24.
    for (int x = int(min.x); float(x) < max.x; ++x) {
        for (int z = int(min.z); float(z) < max.z; ++z) {
            bool outside = true;
            // Starting two below the truncated minimum puts the first point more than one unit
            // under the box, so its upward ray ends before the bounds and the column begins
            // outside.
            for (int y = int(min.y) - 2; float(y) < max.y; ++y) {
                const glm::vec3 at{float(x), float(y), float(z)};
                bool placed = false;
                // If the upward ray first meets a surface at y 2 and the downward ray at y 5,
                // cubes go to 2, 3 and 4. The downward test runs second, so when both rays meet
                // something at one step, that step gets its cube and the column continues as
                // outside.
                if (Engine::Physics::Raycast(Engine::Ray(at, up), kProbeLength, Engine::Physics::AllLayers)) {
                    place(at);
                    placed = true;
                    outside = false;
                }
                if (Engine::Physics::Raycast(Engine::Ray(at, down), kProbeLength, Engine::Physics::AllLayers)) outside = true;
                // One cube per point: a step whose upward ray met a surface has placed it already.
                if (!outside && !placed) place(at);
            }
        }
    }
    container->SetActive(true);
    return container->transform();
}

bool TestSpawn::CheckRaycastInside() {
    const Transform* t = transform();
    const bool hit = Engine::Physics::Raycast(Engine::Ray(t->position(), t->forward()), 15, Engine::Physics::AllLayers);
    if (hit) Engine::Debug::Log("inside");
    return hit;
}

// An overlap test needs no direction, whereas the result of CheckRaycastInside changes with the
// way the object faces.
bool TestSpawn::CheckSphereCast() {
    const bool hit = Engine::Physics::CheckSphere(transform()->position(), 0.1f, Engine::Physics::AllLayers);
    if (hit) Engine::Debug::Log("inside");
    return hit;
}

std::vector<glm::vec3> TestSpawn::RemoveFaceCube(Transform* /*trTarget*/, const std::vector<DirectionType>& facesRemove) const {
    const auto* filter = cubePrefab ? cubePrefab->GetComponent<Engine::MeshFilter>() : nullptr;
    if (!filter || !filter->sharedMesh) {
        Engine::Debug::LogError("RemoveFaceCube: the cube template draws no mesh");
        return {};
    }
    const Engine::Mesh& mesh = *filter->sharedMesh;
    if (mesh.normals().size() != mesh.vertices().size()) {
        Engine::Debug::LogError("RemoveFaceCube: the cube's mesh has no normals to tell its faces");
        return {};
    }
    auto outward = [](DirectionType d) -> glm::vec3 {
        switch (d) {
            case DirectionType::Foward: return {0, 0, 1};
            case DirectionType::Back: return {0, 0, -1};
            case DirectionType::Up: return {0, 1, 0};
            case DirectionType::Down: return {0, -1, 0};
            case DirectionType::Right: return {1, 0, 0};
            case DirectionType::Left: return {-1, 0, 0};
        }
        // A zero normal gives a dot product of 0, so an unlisted direction removes nothing.
        return {0, 0, 0};
    };
    std::vector<glm::vec3> kept;
    for (size_t i = 0; i < mesh.vertices().size(); ++i) {
        const glm::vec3 n = mesh.normals()[i];
        // For unit normals, above 0.5 means within 60 degrees of the face's direction. A cube with
        // 24 vertices, four per face, keeps 20 when one face is removed. Where corners are shared
        // and their normals averaged, each component is about 0.577, so a corner counts as part of
        // all three faces it touches.
        const bool removed = std::any_of(facesRemove.begin(), facesRemove.end(),
                                         [&](DirectionType d) { return glm::dot(n, outward(d)) > 0.5f; });
        if (!removed) kept.push_back(mesh.vertices()[i]);
    }
    // These are bare positions: once something is removed, the mesh's triangle indices no longer
    // match the list.
    return kept;
}

// Assets held by shared pointer go through Resource, plain values and scene pointers through
// Field.
void TestSpawn::VisitFields(Engine::FieldVisitor& v) {
    v.Field("probabilitySwapBlock", probabilitySwapBlock);
    v.Resource("cubePrefab", cubePrefab);
    v.Field("sizeX", sizeX);
    v.Field("sizeY", sizeY);
    v.Field("sizeZ", sizeZ);
    v.Field("targetMesh", targetMesh);
    v.Resource("matBaseColor", matBaseColor);
    v.Field("testMesh", testMesh);
    v.Field("folderName", folderName);
    v.Resource("textureMain", textureMain);
    v.Field("modelPath", modelPath);
    v.Field("modelName", modelName);
    v.Field("trContainVoxelModel", trContainVoxelModel);
}
