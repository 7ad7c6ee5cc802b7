#pragma once
#include <gtest/gtest.h>

#include "ScopedDataDir.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"

// A world with the UI system installed, advanced in 60 fps frames. Pages load through the asset
// cache, so the data folder is one of the test's own.
class GameUiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::ui::UiSystem::Install(world);
    }
    void TearDown() override { engine::Tweens::KillAll(); }
    void Seconds(float s) {
        for (int i = 0, n = int(s * 60 + 0.5f); i < n; ++i) world.Frame(1.0f / 60);
    }
    ScopedDataDir data{"knockabout_ui"};
    engine::World world;
};
