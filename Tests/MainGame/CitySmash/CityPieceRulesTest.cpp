#include <glm/geometric.hpp>

#include "Engine/Animation/Animator.h"
#include "MainGame/Scripts/CitySmash/BaseCarController.h"
#include "MainGame/Scripts/CitySmash/CityPieceRules.h"
#include "MainGame/Scripts/CitySmash/GoatController.h"
#include "MainGame/Scripts/Manager/PrefabsMgr.h"
#include "Tests/MainGame/CitySmash/CityObjectsFixture.h"

using namespace CitySmash;

namespace {

class CityPieceRulesTest : public CityObjectsFixture {
protected:
    Engine::GameObject* Place(PrefabName name, const glm::vec3& at) {
        const auto& t = GameMgr::instance->prefabMgr->GetPrefab(name);
        Engine::GameObject* go = Engine::Object::Instantiate(t.get());
        go->transform()->SetPosition(at);
        return go;
    }
};

// The lightning's sweep over real city objects: the piece takes the rule's damage (less with
// its distance) with the rule's fire chance, the car blows up once and its body is pushed, the
// animal is pushed and dies.
TEST_F(CityPieceRulesTest, ASweepBreaksPiecesBlowsUpCarsAndKillsAnimals) {
    auto* piece = Piece({-1.5f, 0, 0});
    auto* far = Piece({-6.5f, 0, 0});
    auto* car = Place(PrefabName::Car1, {2.5f, 0.05f, 0})->GetComponent<BaseCarController>();
    car->speed = 0;  // standing still, so that the push shows
    auto* goat = Place(PrefabName::Farm5, {0, 0, 8})->GetComponentInChildren<GoatController>();
    ASSERT_NE(goat, nullptr);
    goat->transform()->SetPosition({0, 0, 1.5f});
    Seconds(1.2);

    CityDraws::ScriptIntsForTesting([](int, int) { return 99; });  // no fire
    const glm::vec3 hit{0.5f, 0.5f, 0};
    BlastSweep::Row row = BlastSweep::Row::Uniform(CityPieceRules::Explosion(9, 420, 10, 3, hit), {420, 3, 0.5f, Engine::ForceMode::Force});
    row.pushCube = false;
    BlastSweep::Run(hit, 3, row, Engine::Random::Source());
    CityDraws::ScriptIntsForTesting({});

    EXPECT_TRUE(piece->isBreaked) << "1 away: 410 is above 400";
    EXPECT_FLOAT_EQ(piece->percentFiring, 9);
    EXPECT_FALSE(far->isBreaked) << "out of the sweep";
    EXPECT_TRUE(car->isStoped);
    EXPECT_EQ(car->trFirePoint->childCount(), 1);
    EXPECT_TRUE(goat->isDead());
    Fixed();
    EXPECT_GT(car->m_rigibody->velocity().x, 0.1f);  // 420 / 20 kg × 0.02 s × (1 − 1 / 3), less friction
    EXPECT_GT(goat->m_rigibody->velocity().z, 0.5f);

    // A second sweep: the car does not blow up again; the piece's damage drops with distance.
    auto* edge = Piece({20, 0, 0});
    Seconds(1.2);
    BlastSweep::Run(hit, 3, row, Engine::Random::Source());
    EXPECT_EQ(car->trFirePoint->childCount(), 1);
    const glm::vec3 nearEdge{22.5f, 0.5f, 0};  // 1.5 from the piece's box: 420 - 15 = 405 breaks
    BlastSweep::Run(nearEdge, 3, BlastSweep::Row::Uniform(CityPieceRules::Explosion(9, 420, 10, 3, nearEdge), {}),
                    Engine::Random::Source());
    EXPECT_TRUE(edge->isBreaked);
    auto* farther = Piece({40, 0, 0});
    Seconds(1.2);
    const glm::vec3 twoOff{43, 0.5f, 0};  // 2 away: 400 does not break
    BlastSweep::Run(twoOff, 3, BlastSweep::Row::Uniform(CityPieceRules::Explosion(9, 420, 10, 3, twoOff), {}),
                    Engine::Random::Source());
    EXPECT_FALSE(farther->isBreaked);
}

} // namespace
