#pragma once
#include <gtest/gtest.h>

#include "Bench/PhysicsScenes/PhysicsScenes.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/LayerMask.h"

// A fresh world on the virtual clock with the life box's layer names.
class Physics2DFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Get().Reset();
        Engine::Time::SetTimeScale(1);
        PhysicsScenes::NameLayers();
        Engine::Physics2D::SetGravity({0, -9.81f});
    }
    void TearDown() override {
        Engine::Runtime::Get().Reset();
        Engine::Time::SetTimeScale(1);
        for (int layer = 0; layer < 32; ++layer) Engine::Physics2D::SetLayerCollisionMask(layer, ~0u);
        Engine::LayerMask::ResetNames();
    }
    // One frame of one fixed step.
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Runtime::Get().Step(Engine::Time::fixedDeltaTime());
    }
};
