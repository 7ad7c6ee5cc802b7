#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/Screen.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

// A world with a 1920x1080 screen (canvas units are pixels) and UI trees built from inline templates.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Screen::SetSize(1920, 1080);
        engine::ui::UiSystem::Install(world);
    }
    void TearDown() override {
        engine::ui::EventSystem::Current().CancelAll();
        engine::Tweens::KillAll();
    }

    // A canvas with a scaler and a raycaster holding the given children.
    engine::GameObject* Canvas(nlohmann::json children) {
        nlohmann::json def = {{"name", "Canvas"},
                              {"components",
                               {{{"type", "Canvas"}}, {{"type", "CanvasScaler"}}, {{"type", "GraphicRaycaster"}}}},
                              {"children", std::move(children)}};
        return engine::Templates::Instantiate(def);
    }
    // A rectangle of `size` centred at canvas point `pos` (origin at the screen centre, y up).
    static nlohmann::json Rect(std::string name, engine::Vec2 pos, engine::Vec2 size, nlohmann::json components = nlohmann::json::array(),
                               nlohmann::json children = nlohmann::json::array()) {
        if (!components.is_array()) components = nlohmann::json::array();
        nlohmann::json rect = {{"type", "RectTransform"}, {"sizeDelta", {size.x, size.y}}, {"anchoredPosition", {pos.x, pos.y}}};
        components.insert(components.begin(), rect);
        return {{"name", std::move(name)}, {"components", std::move(components)}, {"children", std::move(children)}};
    }
    // Canvas units to screen pixels at the 1920x1080 reference.
    static engine::Vec2 Screen(engine::Vec2 canvas) { return {960 + canvas.x, 540 - canvas.y}; }

    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }

    engine::World world;
};
