/*
 * Covers fires burning inside host objects: how many may burn past their lifetime, how they look
 * while alive and after it, and how a restart pools them. The tests light fires through the same
 * spawn helper, advance time with the fixture's steps, then compare the shared scene counter with
 * the fires still attached to their hosts. Scripted draws make the lifetimes repeatable.
 */
#include "Engine/Effects/ParticleSystem.h"
#include "MainGame/Scripts/Manager/PrefabsMgr.h"
#include "MainGame/Scripts/Utils/SimplePool.h"
#include "MainGame/Scripts/Utils/UltilsFuntion.h"
#include "Tests/MainGame/CitySmash/CityObjectsFixture.h"

using CitySmash::CityDraws;
using CitySmash::FireEffectController;

namespace {

class FireTest : public CityObjectsFixture {
protected:
    // `n` blocks, each given a fire.
    std::vector<Engine::GameObject*> Burn(int n) {
        // Hosts stand 2 apart on x, and the returned order is the creation order.
        std::vector<Engine::GameObject*> hosts;
        for (int i = 0; i < n; ++i) {
            Engine::GameObject* host = Engine::GameObject::Create("Block");
            host->transform()->SetPosition({float(i) * 2, 0.5f, 0});
            UltilsFuntion::SpawnFireEffectInside(host->transform());
            hosts.push_back(host);
        }
        return hosts;
    }
    // Looks at the first child only, so a host with no children, or with something else first,
    // counts as not burning.
    static FireEffectController* FireOf(Engine::GameObject* host) {
        return host->transform()->childCount() ? host->transform()->GetChild(0)->gameObject()->GetComponent<FireEffectController>()
                                               : nullptr;
    }
};

TEST_F(FireTest, FiresPastTheirLifetimeGoOutOnlyWhileMoreThanTwentyBurn) {
    // Each float draw returns its lower bound, so all fires get equal lifetimes and run out
    // together.
    CityDraws::ScriptFloatsForTesting([](float lo, float) { return lo; });
    for (int n : {20, 21, 23}) {
        std::vector<Engine::GameObject*> hosts = Burn(n);
        EXPECT_EQ(state->cntFireEffectInScene, n);
        Seconds(30);
        // With 21 fires one goes out and with 23 three do; the count stops at 20 although the rest
        // are just as old.
        EXPECT_EQ(state->cntFireEffectInScene, std::min(n, 20)) << n;
        int left = 0;
        for (Engine::GameObject* h : hosts) left += FireOf(h) != nullptr;
        EXPECT_EQ(left, std::min(n, 20)) << "a fire that went out left its host";
        events->onRestartCityDestroy();
        EXPECT_EQ(state->cntFireEffectInScene, 0);
        for (Engine::GameObject* h : hosts) Engine::Object::Destroy(h);
        Step();
    }
}

TEST_F(FireTest, AFireTakesItsHostsSizeAndTurnsGreyAfterItsLifetime) {
    CityDraws::ScriptFloatsForTesting([](float lo, float) { return lo; });
    Engine::GameObject* host = Burn(1)[0];
    // The host is scaled after its fire was attached; a local scale of 1 then means the fire
    // inherits the 3.
    host->transform()->SetLocalScale({3, 3, 3});
    FireEffectController* fire = FireOf(host);
    ASSERT_NE(fire, nullptr);
    auto* particle = fire->gameObject()->GetComponentInChildren<Engine::ParticleSystem>();
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->main.startColor, Engine::Color::white());
    Step(0.02);
    Step(0.02);
    EXPECT_EQ(fire->transform()->localScale(), glm::vec3(1));
    Seconds(fire->minLifeTime + 0.2);
    EXPECT_EQ(particle->main.startColor, Engine::Color::gray());
}

TEST_F(FireTest, TheRestartPoolsEveryFireDetachedSoItsHostCanBurnAgain) {
    std::vector<Engine::GameObject*> hosts = Burn(5);
    const auto& fireTemplate = GameMgr::instance->prefabMgr->GetPrefab(PrefabName::FireEffect);
    events->onRestartCityDestroy();
    EXPECT_EQ(state->cntFireEffectInScene, 0);
    EXPECT_EQ(SimplePool::FindPool(fireTemplate.get())->inactive.size(), 5u);
    for (Engine::GameObject* h : hosts) {
        // The new fire has to be the first child for FireOf to find it, so no old one may remain.
        EXPECT_EQ(h->transform()->childCount(), 0);
        UltilsFuntion::SpawnFireEffectInside(h->transform());
        EXPECT_NE(FireOf(h), nullptr);
    }
    EXPECT_EQ(state->cntFireEffectInScene, 5);
}

} // namespace
