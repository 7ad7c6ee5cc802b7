#pragma once
#include <gtest/gtest.h>

#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"

// A world with the UI system installed, advanced in 60 fps frames.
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
    engine::World world;
};
