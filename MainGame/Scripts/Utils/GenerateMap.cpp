/*
 * Runs a block map editor: pointer strokes change cells of a voxel terrain, and cells and placed
 * objects are saved to and loaded from map files. Update finds the ground under the pointer and
 * drives OnPress, OnHold and OnRelease, whose edits end in ModifyBlock. ModifyBlock notes the
 * change in ids_ and order_ as well as in the terrain, and Save writes those notes, not the
 * terrain. Objects take their own path: SaveMapObject walks the groups under trContainMap, and
 * LoadMapObject rebuilds a file's objects as one group there.
 */
#include "MainGame/Scripts/Utils/GenerateMap.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

#include "Engine/Core/Debug.h"
#include "Engine/IO/FileIO.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/LayerMask.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Terrain/BlockTerrain.h"
#include "Engine/UI/EventSystem.h"
#include "MainGame/Scripts/CitySmash/CityGround.h"
#include "MainGame/Scripts/Config/Tags.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Manager/MainCameraRig.h"
#include "MainGame/Scripts/Manager/PrefabName.h"
#include "MainGame/Scripts/Manager/PrefabsMgr.h"
#include "MainGame/Scripts/Utils/CityMapFile.h"

namespace {

// Stands for "no previous cell" in lastBlockModifie. It lies far beyond the 1024 that a ground
// file accepts.
constexpr glm::ivec3 kNoCell{100000, 100000, 100000};

// Creates the folder part of the path first, then writes; a path without a slash skips that step.
// Failures are logged here, so callers just pass the result on.
bool WriteFile(const std::string& path, const std::string& text) {
    const auto slash = path.find_last_of('/');
    if (slash != std::string::npos) {
        if (auto st = Engine::FileIO::CreateDirectories(path.substr(0, slash)); !st) {
            Engine::Debug::LogError("GenerateMap: " + st.error);
            return false;
        }
    }
    if (auto st = Engine::FileIO::WriteText(path, text); !st) {
        Engine::Debug::LogError("GenerateMap: " + st.error);
        return false;
    }
    return true;
}

} // namespace

GenerateMap::GenerateMap() = default;
GenerateMap::~GenerateMap() = default;

void GenerateMap::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("voxelmap", voxelmap);
    v.Field("maincam", maincam);
    int id = idBlockSelected;
    v.Field("idBlockSelected", id);
    // The field is visited through an int and clamped before narrowing: 40000 becomes 32767, where
    // a bare cast would wrap to -25536, and -5 becomes -1, the id used for removal.
    idBlockSelected = int16_t(std::clamp(id, -1, 32767));
    int modify = int(modifyBlockType), drag = int(dragType);
    v.Field("modifyBlockType", modify);
    v.Field("dragType", drag);
    // A number outside the enumeration is pulled to the nearest end, so a stored 7 becomes 2 here
    // and 1 for dragType.
    modifyBlockType = ModifyBlockType(std::clamp(modify, 0, 2));
    dragType = DragType(std::clamp(drag, 0, 1));
    v.Field("fileName", fileName);
    v.Field("trContainMap", trContainMap);
}

void GenerateMap::Start() {
    // A name from the command line takes precedence over the one held in the field.
    if (!commandLineFileName.empty()) fileName = commandLineFileName;
    order_.clear();
    ids_.clear();
    MainCameraRig::SetPerspective(maincam, {0, -10, -130}, 45);
    MainCameraRig::TiltGrandparent(maincam, 56);
    if (!voxelmap) return;
    // This has to be the layer RayFromPointer falls back on, or pointer rays would miss the
    // terrain.
    voxelmap->chunkLayer = Engine::LayerMask::NameToLayer(LayermaskMgr::Layer_Ground);
    voxelmap->chunkTag = std::string(Tags::Ground);
    voxelmap->Clear();
    // The base ground goes straight to the terrain and bypasses ModifyBlock, so it is not part of
    // the record and Save leaves it out.
    CitySmash::CityGround::LayRecipe(*voxelmap, MapCityType::Farm);
    voxelmap->Refresh();
}

bool GenerateMap::RayFromPointer(Engine::RaycastHit& hit) const {
    if (!maincam) return false;
    // A zero maskground counts as unset, and the ground layer's own bit is used instead: layer 8
    // gives the mask 256.
    const uint32_t mask = maskground ? maskground : (1u << Engine::LayerMask::NameToLayer(LayermaskMgr::Layer_Ground));
    return Engine::Physics::Raycast(maincam->ScreenPointToRay(Engine::Input::mousePosition()), hit, kRayLength, mask);
}

void GenerateMap::Update() {
    Engine::RaycastHit hit;
    const bool down = Engine::Input::GetMouseButtonDown(0);
    const bool held = Engine::Input::GetMouseButton(0);
    const bool up = Engine::Input::GetMouseButtonUp(0);
    // Holding the button without an open stroke, as after a press on the controls, returns here
    // before any ray is cast.
    if (!down && !(held && isStartNewSecssion) && !up) return;
    // A press on the editor's controls is no stroke.
    if (down && Engine::EventSystem::IsPointerOverGameObject(-1)) return;
    const bool hits = RayFromPointer(hit);
    // The order matters: OnPress opens the stroke, so the held test on the next line already
    // passes in the frame of the press and a short click still paints a cell.
    if (down) OnPress(hits ? &hit : nullptr);
    if (held && isStartNewSecssion) OnHold(hits ? &hit : nullptr);
    if (up) OnRelease(hits ? &hit : nullptr);
}

glm::ivec3 GenerateMap::RoundCell(const glm::vec3& p) {
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return {int(std::nearbyint(p.x)), int(std::nearbyint(p.y)), int(std::nearbyint(p.z))};
}

glm::ivec3 GenerateMap::PointCell(const glm::vec3& point, const glm::vec3& normal, ModifyBlockType type) {
    // The hit point lies on a face between two cells, so it is moved half a unit along the normal:
    // outward to the free cell when adding, inward to the block that was hit otherwise. A top face
    // hit at y 3 is looked up at 3.5 or 2.5.
    const float side = type == ModifyBlockType::Add ? 0.5f : -0.5f;
    return Engine::BlockTerrain::CellAt(point + side * normal);
}

void GenerateMap::OnPress(const Engine::RaycastHit* hit) {
    isStartNewSecssion = true;
    listBlockModifiers.clear();
    lastBlockModifie = kNoCell;
    // Cleared on each press, so a start point left from an earlier stroke cannot be used when this
    // press misses the ground.
    startHit_ = false;
    if (dragType == DragType::Area && hit) {
        startPoint = RoundCell(hit->point);
        startHit_ = true;
    }
}

void GenerateMap::OnHold(const Engine::RaycastHit* hit) {
    // Point strokes paint while the button is held; area strokes wait for OnRelease.
    if (!isStartNewSecssion || dragType != DragType::Point || !hit) return;
    currentBlock = PointCell(hit->point, hit->normal, modifyBlockType);
    // A stroke changes at most one cell per x and z column. Otherwise the ray would next hit the
    // block just added, or the one uncovered by a removal, and a still pointer would keep stacking
    // or digging.
    const glm::ivec2 column{currentBlock.x, currentBlock.z};
    if (currentBlock != lastBlockModifie &&
        std::find(listBlockModifiers.begin(), listBlockModifiers.end(), column) == listBlockModifiers.end()) {
        listBlockModifiers.push_back(column);
        // Id -1 stands for an empty cell; the other two modes write the selected block.
        ModifyBlock(currentBlock.x, currentBlock.y, currentBlock.z,
                    modifyBlockType == ModifyBlockType::Remove ? int16_t(-1) : idBlockSelected);
        if (voxelmap) voxelmap->Refresh();
    }
    lastBlockModifie = currentBlock;
}

void GenerateMap::OnRelease(const Engine::RaycastHit* hit) {
    if (!isStartNewSecssion) return;
    // The stroke is closed before the area checks below, so it also ends when nothing gets
    // painted.
    isStartNewSecssion = false;
    listBlockModifiers.clear();
    lastBlockModifie = kNoCell;
    // An area stroke whose press or release missed the ground paints nothing.
    if (dragType != DragType::Area || !hit || !startHit_) return;
    endPoint = RoundCell(hit->point);
    if (modifyBlockType == ModifyBlockType::Add) {
        // The height comes from the press; the height at the release point is ignored, so the area
        // stays flat.
        ModifyArea(startPoint, {endPoint.x, startPoint.y, endPoint.z}, idBlockSelected);
    } else {
        const int16_t id = modifyBlockType == ModifyBlockType::Remove ? int16_t(-1) : idBlockSelected;
        // Removing and replacing act one cell below the pressed point. A press at (2, 1, 3) and a
        // release at (5, 1, 7) cover y 0, x 2 to 4 and z 3 to 6, which is 12 cells.
        ModifyArea(startPoint - glm::ivec3(0, 1, 0), {endPoint.x, startPoint.y - 1, endPoint.z}, id);
    }
    if (voxelmap) voxelmap->Refresh();
}

void GenerateMap::ModifyBlock(int x, int y, int z, int16_t id) {
    const glm::ivec3 cell{x, y, z};
    // ids_ holds the latest id and order_ the place of the first change. A cell painted 3 and then
    // 5 is saved once, with 5, at its first position. A removed cell stays in the record with -1,
    // so that loading the map removes it again.
    auto [it, added] = ids_.try_emplace(cell, id);
    if (added) order_.push_back(cell);
    else it->second = id;
    if (voxelmap) voxelmap->SetBlock(x, y, z, id);
}

void GenerateMap::ModifyArea(glm::ivec3 start, glm::ivec3 end, int16_t id) {
    // The corners may come in any order. x and z leave out the upper end while y includes it: (4,
    // 1, 2) to (1, 1, 0) gives x 1 to 3, z 0 to 1 and y 1, six cells. Corners with equal x or
    // equal z cover nothing.
    const glm::ivec3 lo = glm::min(start, end), hi = glm::max(start, end);
    for (int z = lo.z; z < hi.z; ++z)
        for (int y = lo.y; y <= hi.y; ++y)
            for (int x = lo.x; x < hi.x; ++x) ModifyBlock(x, y, z, id);
}

GenerateMap::MapGroundData GenerateMap::Record() const {
    MapGroundData data;
    data.dataMaps.reserve(order_.size());
    // at cannot fail here, because ModifyBlock adds a cell to order_ exactly when it first enters
    // ids_.
    for (const glm::ivec3& c : order_) data.dataMaps.push_back({c.x, c.y, c.z, ids_.at(c)});
    return data;
}

std::optional<PrefabName> GenerateMap::TemplateName(std::string_view name) {
    // The cast is needed because std::isspace is undefined for negative char values, which bytes
    // outside ASCII can be.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!name.empty() && blank(name.front())) name.remove_prefix(1);
    while (!name.empty() && blank(name.back())) name.remove_suffix(1);
    // Case is ignored, so a name typed by hand in another case still finds its template.
    return EnumNames::Parse<PrefabName>(name, true);
}

bool GenerateMap::IsValidMapName(std::string_view name) {
    // From 1 to 64 characters. With neither slash nor dot allowed below, the name stays a single
    // file name inside its map folder; saving and loading test it before they build a path.
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::string GenerateMap::GroundPath(const std::string& name) {
    // The content is the JSON text of CityMapFile::WriteGround, despite the extension.
    return Engine::Resources::root() + "/MapDataGround/" + name + ".txt";
}

std::string GenerateMap::ObjectPath(const std::string& name) {
    return Engine::Resources::root() + "/MapDataObject/" + name + ".json";
}

bool GenerateMap::Save() {
    if (!IsValidMapName(fileName)) {
        Engine::Debug::LogError("GenerateMap: \"" + fileName + "\" is not a map name (letters, digits, _ and - only); nothing saved");
        return false;
    }
    Engine::Debug::Log("GenerateMap: " + std::to_string(order_.size()) + " changed cells");
    return WriteFile(GroundPath(fileName), CityMapFile::WriteGround(Record()));
}

bool GenerateMap::SaveMapObject() {
    if (!IsValidMapName(fileName)) {
        Engine::Debug::LogError("GenerateMap: \"" + fileName + "\" is not a map name (letters, digits, _ and - only); nothing saved");
        return false;
    }
    MapObjectData data;
    bool bad = false;
    if (trContainMap) {
        for (Engine::Transform* group : trContainMap->children()) {
            // Exactly two levels are read: groups under trContainMap, then the objects in them. An
            // object placed directly under trContainMap is taken for a group and is not saved
            // itself.
            for (Engine::Transform* t : group->children()) {
                const std::string& name = t->gameObject()->name();
                MapElementData e;
                e.pos = t->position();
                e.rot = t->eulerAngles();
                // Scale is the local one, and LoadMapObject restores it with SetLocalScale under
                // its own group.
                e.scale = t->localScale();
                // Cuts the suffix of a numbered copy: "Tree (3)" becomes "Tree ", whose trailing
                // blank TemplateName ignores. Without a bracket find returns npos and the whole
                // name is kept.
                e.prefabName = name.substr(0, name.find('('));
                if (!TemplateName(e.prefabName)) {
                    Engine::Debug::LogError("GenerateMap: \"" + name + "\" under \"" + group->name() +
                                            "\" is not a template name");
                    // The walk goes on after a bad name, so one attempt reports them all.
                    bad = true;
                }
                data.elements.push_back(std::move(e));
            }
        }
    }
    // One unknown name stops the save before the file is touched, because LoadMapObject would
    // refuse a file containing it.
    if (bad) {
        Engine::Debug::LogError("GenerateMap: object map \"" + fileName + "\" not saved");
        return false;
    }
    return WriteFile(ObjectPath(fileName), CityMapFile::WriteObjects(data));
}

bool GenerateMap::Load() {
    if (!IsValidMapName(fileName)) {
        Engine::Debug::LogError("GenerateMap: \"" + fileName + "\" is not a map name; nothing loaded");
        return false;
    }
    std::string text, error;
    if (auto st = Engine::FileIO::ReadText(GroundPath(fileName), text); !st) {
        Engine::Debug::LogError("GenerateMap: " + st.error + "; nothing loaded");
        return false;
    }
    MapGroundData data;
    if (!CityMapFile::ReadGround(text, data, error)) {
        Engine::Debug::LogError("GenerateMap: " + GroundPath(fileName) + ": " + error + "; nothing loaded");
        return false;
    }
    // Going through ModifyBlock puts the loaded cells in the record, so the next Save includes
    // them. Changes made before the load are not cleared; where both name the same cell, the
    // file's id wins.
    for (const auto& b : data.dataMaps) ModifyBlock(b.x, b.y, b.z, b.id);
    if (voxelmap) voxelmap->Refresh();
    return true;
}

bool GenerateMap::LoadMapObject() {
    if (!IsValidMapName(fileName)) {
        Engine::Debug::LogError("GenerateMap: \"" + fileName + "\" is not a map name; no objects loaded");
        return false;
    }
    if (!trContainMap) {
        Engine::Debug::LogError("GenerateMap: no object root (trContainMap); no objects loaded");
        return false;
    }
    const std::string path = ObjectPath(fileName);
    std::string text, error;
    if (auto st = Engine::FileIO::ReadText(path, text); !st) {
        Engine::Debug::LogError("GenerateMap: " + st.error + "; no objects loaded");
        return false;
    }
    MapObjectData data;
    std::vector<CityMapFile::BadElement> bad;
    if (!CityMapFile::ReadObjects(text, data, bad, error)) {
        Engine::Debug::LogError("GenerateMap: " + path + ": " + error + "; no objects loaded");
        return false;
    }
    // Elements that did not read already decide the outcome, but the checks go on so that the log
    // also names the templates that are missing.
    bool refused = !bad.empty();
    for (const auto& b : bad) {
        Engine::Debug::LogError("GenerateMap: " + path + ": element " + std::to_string(b.index) + " (\"" + b.prefabName +
                                "\"): " + b.message);
    }
    // Every template is found before anything changes.
    if (!prefabs_) prefabs_ = std::make_unique<PrefabsMgr>(nullptr);
    std::vector<std::pair<PrefabName, const Engine::GameObject*>> templates;
    templates.reserve(data.elements.size());
    for (size_t i = 0; i < data.elements.size(); ++i) {
        const std::string& given = data.elements[i].prefabName;
        const auto name = TemplateName(given);
        std::string why;
        const Engine::GameObject* tmpl = nullptr;
        if (!name) {
            why = "not a template name";
        } else {
            // An exception from GetPrefab becomes this element's reason, so that the remaining
            // elements are still checked.
            try {
                tmpl = prefabs_->GetPrefab(*name).get();
                if (!tmpl) why = "its template did not load";
            } catch (const std::exception& ex) {
                why = ex.what();
            }
        }
        if (!why.empty()) {
            Engine::Debug::LogError("GenerateMap: " + path + ": element " + std::to_string(i) + " (\"" + given + "\"): " + why);
            refused = true;
            continue;
        }
        // An element that fails sets refused, so once the check below has passed, templates[i]
        // belongs to data.elements[i]; the build loop relies on that.
        templates.emplace_back(*name, tmpl);
    }
    if (refused) {
        Engine::Debug::LogError("GenerateMap: " + path + ": no objects loaded");
        return false;
    }

    for (Engine::Transform* child : trContainMap->children()) {
        if (child->name() != kLoadedGroup) continue;
        // Detached before Destroy, so that trContainMap no longer lists the old group even if its
        // destruction comes later; SaveMapObject would otherwise write its objects next to the new
        // ones. Groups with other names stay.
        child->SetParent(nullptr);
        Engine::Object::Destroy(child->gameObject());
        // The walk ends at once because SetParent has just changed the list of children.
        break;
    }
    // Built inactive so that each copy sits at its pose and scale when it wakes.
    Engine::GameObject* group = Engine::GameObject::Create(kLoadedGroup, trContainMap);
    group->SetActive(false);
    for (size_t i = 0; i < templates.size(); ++i) {
        const MapElementData& e = data.elements[i];
        Engine::GameObject* copy =
            Engine::Object::Instantiate(templates[i].second, e.pos, Engine::Transform::FromEuler(e.rot), group->transform());
        if (!copy) continue;
        // Takes the template's table name, so that SaveMapObject can turn the copy back into the
        // same template.
        copy->SetName(std::string(EnumNames::ToString(templates[i].first)));
        copy->transform()->SetLocalScale(e.scale);
    }
    // Activated once the whole group is in place, and before the loop below switches off what is
    // not a renderer.
    group->SetActive(true);
    // Held still for arranging: only the looks stay on (no physics, no driving, no breaking).
    for (Engine::Behaviour* b : group->GetComponentsInChildren<Engine::Behaviour>(true)) {
        if (!dynamic_cast<Engine::Renderer*>(b)) b->SetEnabled(false);
    }
    Engine::Debug::Log("GenerateMap: " + std::to_string(templates.size()) + " objects loaded from " + path);
    return true;
}
