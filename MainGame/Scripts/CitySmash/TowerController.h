#pragma once
#include <memory>
#include <string>

#include "Engine/Scene/Behaviour.h"

namespace Engine {
class GameObject;
}

namespace CitySmash {

// A tower built at creation from its piece set: an optional ground storey, a floor, a drawn
// number of middle storeys and a roof, each a breakable piece, stacked by their box colliders.
class TowerController : public Engine::Behaviour {
public:
    std::string tower_name;
    int minFloor = 1;
    int maxFloor = 3;
    bool isGroundFloor = false;
    std::shared_ptr<Engine::GameObject> floorPrefab, midPrefab, roofPrefab, groundFloorPrefab;

    void Awake() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    // Builds the pieces under the tower; false (logged) when the piece set is unusable.
    bool GenerateTower();
    // Middle storeys of the last build.
    int storeyCount() const { return storeys_; }

private:
    int storeys_ = 0;
};

} // namespace CitySmash
