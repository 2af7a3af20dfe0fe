#include <gtest/gtest.h>

#include "Engine/Core/Random.h"
#include "Engine/Core/RandomScript.h"

namespace {

class RandomScriptTest : public ::testing::Test {
protected:
    void TearDown() override { Engine::RandomScript::Clear(); }
};

TEST_F(RandomScriptTest, QueuedValuesAnswerOnlyTheirOwnRangeThenTheGeneratorGoesOn) {
    Engine::Random::InitState(7);
    Engine::RandomSource reference(7);
    Engine::RandomScript::Queue(0, 100, {50, 49});
    Engine::RandomScript::Queue(1.0f, 1.5f, {1.25f});
    EXPECT_EQ(Engine::RandomScript::Pending(), 3);

    // Another range draws from the generator, in step with an unscripted source.
    EXPECT_EQ(Engine::Random::Range(5, 10), reference.Range(5, 10));
    EXPECT_EQ(Engine::Random::Range(0, 100), 50);
    EXPECT_FLOAT_EQ(Engine::Random::Range(1.0f, 1.5f), 1.25f);
    EXPECT_EQ(Engine::Random::Range(0, 100), 49);
    EXPECT_EQ(Engine::RandomScript::Pending(), 0);
    // Scripted draws used no generator state.
    EXPECT_EQ(Engine::Random::Range(0, 100), reference.Range(0, 100));
    EXPECT_EQ(Engine::Random::Range(1.0f, 1.5f), reference.Range(1.0f, 1.5f));

    // A source of its own is never scripted.
    Engine::RandomScript::Queue(0, 100, {3});
    Engine::RandomSource own(7), same(7);
    EXPECT_EQ(own.Range(0, 100), same.Range(0, 100));
    Engine::RandomScript::Clear();
    EXPECT_EQ(Engine::RandomScript::Pending(), 0);
}

} // namespace
