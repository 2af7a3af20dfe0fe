#pragma once
#include <gtest/gtest.h>

#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Runtime/Runtime.h"

namespace EngineTest {

// A fresh runtime on the virtual clock with a seeded random source.
class EffectsFixture : public testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Get().Reset();
        Engine::Random::InitState(7);
    }
    void TearDown() override { Engine::Runtime::Get().Reset(); }
    // Frames of `dt` seconds until `seconds` have passed.
    static void Run(double seconds, double dt = 0.01) {
        const int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) Engine::Runtime::Get().Step(dt);
    }
};

} // namespace EngineTest
