/*
 * Calls the automation handler for taps directly, without a driver connection, on a small page
 * placed in the window manager's Normal layer. The button's listener counts real clicks, and the
 * handler's JSON answer tells what was hit and what was clicked. The same tap is made with the
 * cover inactive and then active, so the cover alone accounts for the difference.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/UIManager.h"

using namespace knockabout;
using nlohmann::json;

// The driver's {"cmd": "tap", "path": ...} on a page of the window manager.
TEST(TapCommand, ClicksTheTopMostButtonAtTheElementCentreUnlessAFadeGroupCoversIt) {
    Time::Reset();
    World world;
    ui::UiSystem::Install(world);
    UIManager* manager = UIManager::instance();
    // The cover comes after the button among the children, so it lies on top once active. It
    // stretches over the whole page and has an Image but no Button.
    json page = json::parse(R"J({"name": "main_ui(Clone)",
        "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
        "children": [
          {"name": "play_btn", "components": [{"type": "RectTransform", "sizeDelta": [300, 120]}, {"type": "Image"}, {"type": "Button"}]},
          {"name": "cover", "active": false, "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Image", "color": [0, 0, 0, 0.5]}, {"type": "CanvasGroup", "alpha": 0}]}]})J");
    GameObject* main = Templates::Instantiate(page, manager->GetTargetWindowRoot(UIWindowType::Normal));
    int clicks = 0;
    main->transform()->Find("play_btn")->gameObject()->GetComponent<ui::Button>()->onClick.AddListener([&] { ++clicks; });
    world.Frame(1.0f / 60);

    const AutomationHandler* tap = FindAutomationCommand("tap");
    ASSERT_NE(tap, nullptr);
    json answer = (*tap)({{"cmd", "tap"}, {"path", "UIManager/100/main_ui(Clone)/play_btn"}});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(answer["clicked"], "UIManager/100/main_ui(Clone)/play_btn");

    // At alpha 0 the cover cannot be seen, yet it still takes the hit. The tap must not fall
    // through to the button below, so the count stays 1 and "clicked" is null.
    main->transform()->Find("cover")->gameObject()->SetActive(true);
    answer = (*tap)({{"cmd", "tap"}, {"path", "UIManager/100/main_ui(Clone)/play_btn"}});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(answer["hit"], "UIManager/100/main_ui(Clone)/cover");
    EXPECT_TRUE(answer["clicked"].is_null());

    // A path that names no object is an error, not an answer without a click.
    EXPECT_THROW((*tap)({{"cmd", "tap"}, {"path", "UIManager/100/nothing"}}), std::exception);
}
