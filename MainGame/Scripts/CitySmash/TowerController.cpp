/*
 * Builds a tower out of piece templates when the object awakes. Awake loads the templates that
 * were not assigned, then GenerateTower measures their box colliders, stacks instances as children
 * of the tower and has each piece record its rest pose. Measuring comes before the first instance
 * is made, so an unusable piece set leaves no half-built tower. Heights are in the tower's local
 * units.
 */
#include "MainGame/Scripts/CitySmash/TowerController.h"

#include "Engine/Core/Debug.h"
#include "Engine/Physics3D/BoxCollider.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "MainGame/Scripts/CitySmash/CityDraws.h"
#include "MainGame/Scripts/CitySmash/GroupFractionController.h"

namespace CitySmash {

namespace {

// Height of a template's box and its centre, in the tower's units (its scale y applied).
struct Storey {
    float scale = 1;   // the template's local scale y
    float size = 0;    // box size y
    float centre = 0;  // box centre y
    float height() const { return scale * size; }
    float centreOffset() const { return scale * centre; }
};

// Writes to out on success alone, so a caller must test the result before using the sizes. The
// path serves the error messages.
bool Measure(const std::shared_ptr<Engine::GameObject>& prefab, const std::string& path, Storey& out) {
    if (!prefab) {
        Engine::Debug::LogError("TowerController: the piece template \"" + path + "\" is missing");
        return false;
    }
    auto* box = prefab->GetComponent<Engine::BoxCollider>();
    if (!box) {
        Engine::Debug::LogError("TowerController: the piece template \"" + path + "\" has no box collider");
        return false;
    }
    out.scale = prefab->transform()->localScale().y;
    out.size = box->size().y;
    out.centre = box->center().y;
    return true;
}

// The piece word comes before the tower's name: name "A" with piece "Floor" gives
// "Towers/A/FloorA".
std::string PiecePath(const std::string& name, const char* piece) {
    return "Towers/" + name + "/" + piece + name;
}

} // namespace

void TowerController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("tower_name", tower_name);
    v.Field("minFloor", minFloor);
    v.Field("maxFloor", maxFloor);
    v.Field("isGroundFloor", isGroundFloor);
}

void TowerController::Awake() {
    if (!floorPrefab) floorPrefab = Engine::Resources::Load<Engine::GameObject>(PiecePath(tower_name, "Floor"));
    if (!midPrefab) midPrefab = Engine::Resources::Load<Engine::GameObject>(PiecePath(tower_name, "Mid"));
    if (!roofPrefab) roofPrefab = Engine::Resources::Load<Engine::GameObject>(PiecePath(tower_name, "Roof"));
    GenerateTower();
}

bool TowerController::GenerateTower() {
    Storey floor, mid, roof, ground;
    if (!Measure(floorPrefab, PiecePath(tower_name, "Floor"), floor)) return false;
    if (!Measure(midPrefab, PiecePath(tower_name, "Mid"), mid)) return false;
    if (!Measure(roofPrefab, PiecePath(tower_name, "Roof"), roof)) return false;
    const std::string groundPath = "Towers/" + tower_name + "/ground_tower";
    if (isGroundFloor) {
        // Loaded here, not in Awake, so a tower without a ground storey doesn't need the template.
        if (!groundFloorPrefab) groundFloorPrefab = Engine::Resources::Load<Engine::GameObject>(groundPath);
        if (!Measure(groundFloorPrefab, groundPath, ground)) return false;
    }

    Engine::Transform* tower = transform();
    auto place = [tower](const std::shared_ptr<Engine::GameObject>& prefab, float y) {
        Engine::GameObject* piece = Engine::Object::Instantiate(prefab.get());
        piece->transform()->SetPosition(tower->position());
        // Parenting comes before the local rotation and position are set, since those are relative
        // to the tower; set earlier, they would be relative to no parent.
        piece->transform()->SetParent(tower, true);
        piece->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
        piece->transform()->SetLocalPosition({0, y, 0});
    };

    // Everything above the ground storey stands on it, so that no two boxes overlap.
    const float g = isGroundFloor ? ground.height() : 0;
    if (isGroundFloor) place(groundFloorPrefab, 0);
    // Placed by its pivot, with no centre correction: the floor's box fills g to g + height when
    // its bottom is at the pivot.
    place(floorPrefab, g);
    storeys_ = CityDraws::Range(minFloor, maxFloor);
    const float m = mid.height();
    float top = g + floor.height();  // top of the last box placed
    for (int i = 0; i < storeys_; ++i) {
        // Puts the box's centre half a storey above the previous top, then subtracts the centre
        // offset to get the pivot. With g 0, floor height 4, middle height 3 and centre offset
        // 1.5, the first pivot is at 4 + 1.5 - 1.5 = 4 and top becomes 7; the second is at 7 and
        // top becomes 10.
        place(midPrefab, g + floor.height() + (float(i) + 0.5f) * m - mid.centreOffset());
        top = g + floor.height() + float(i + 1) * m;
    }
    // The roof's box sits on the last box, the floor's when there is no middle storey.
    place(roofPrefab, top + 0.5f * roof.height() - roof.centreOffset());

    // Runs after all placing, because ResetDefaultPos takes the current position as the rest
    // position and contact damage grows with the distance from it.
    for (Engine::Transform* child : tower->children()) {
        auto* piece = child->gameObject()->GetComponent<GroupFractionController>();
        if (!piece) {
            Engine::Debug::LogError("TowerController: the tower piece '" + child->gameObject()->name() +
                                    "' has no GroupFractionController");
            // A piece without the controller stays in the tower, and the build still counts as
            // successful.
            continue;
        }
        piece->ResetDefaultPos();
        piece->ScanLocalTransformChild();
    }
    return true;
}

} // namespace CitySmash
