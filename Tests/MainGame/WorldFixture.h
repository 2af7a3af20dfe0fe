/*
 * Gives each test a clean engine state: SetUp points data and preferences at a new temporary
 * folder and then resets the runtime, timers, pools and time scale, and TearDown resets them again
 * before it deletes the folder. Derived fixtures call both and build their own state in between.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "Engine/Core/Time.h"
#include "Engine/IO/DataPath.h"
#include "Engine/Prefs/PlayerPrefs.h"
#include "Engine/Runtime/RealTimeTimer.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

// A fresh runtime on the virtual clock, a temporary data folder and empty pools.
class WorldFixture : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "h4-game-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the real folder name is in pattern only
        // after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dataDir_ = pattern;
        Engine::DataPath::SetPersistentDataPath(dataDir_);
        Engine::PlayerPrefs::SetFilePathForTesting(dataDir_ + "/prefs.json");
        Engine::Runtime::Get().Reset();
        Engine::RealTimeTimer::Clear();
        SimplePool::ClearForTesting();
        Engine::Time::SetTimeScale(1);
    }
    void TearDown() override {
        Engine::Runtime::Get().Reset();
        Engine::RealTimeTimer::Clear();
        SimplePool::ClearForTesting();
        Engine::Time::SetTimeScale(1);
        Engine::PlayerPrefs::SetFilePathForTesting("");
        Engine::DataPath::SetPersistentDataPath("");
        // With an error code, a failed delete does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    // Frames of `dt` real seconds until `seconds` have passed.
    static void Run(double seconds, double dt = 0.1) {
        // The small margin absorbs rounding: ten additions of 0.1 end just below 1, which would
        // otherwise run an eleventh frame.
        for (double t = 0; t < seconds - 1e-9; t += dt) Engine::Runtime::Get().Step(dt);
    }

    std::string dataDir_;
};
