/*
 * Exercises two widgets in a live world: the pooled damage numbers and the scrolling grid that
 * reuses a few cells for a longer list. Both keep a small set of objects and move or reactivate
 * them, so the tests compare pool sizes, indices and positions before and after each action. The
 * numbers need a main camera to be placed on screen, and the grid is built from JSON with its nine
 * cells added in a loop. Frames are run after building so that both have set themselves up before
 * they are read.
 */
#include "GameUiFixture.h"

#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/CSInfiniteScrolling.h"
#include "game/ui/PoppingText.h"
#include "game/ui/PoppingTextManager.h"

using namespace knockabout;
using nlohmann::json;

namespace {

class WidgetsTest : public GameUiFixture {
protected:
    // Counts the pool entries that exist and are active; the reference is tested first because a
    // destroyed object cannot be asked for its state.
    int Showing(PoppingTextManager* m) {
        int n = 0;
        for (auto& o : m->textPool) n += o && o->activeSelf();
        return n;
    }
};

}  // namespace

TEST_F(WidgetsTest, DamageNumbersComeFromAPoolThatGrowsOnlyWhenAllShow) {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>();
    camera->transform()->SetPosition({0, 1, -10});
    auto* manager = Templates::Instantiate(std::string_view("Assets/MyGame/Prefabs/UI/PoppingTextManager"))->GetComponent<PoppingTextManager>();
    GameObject* fighter = GameObject::Create("Fighter");
    Seconds(0.05f);
    ASSERT_EQ(PoppingTextManager::Instance.Get(), manager);
    ASSERT_EQ(manager->textPool.size(), 5u);
    EXPECT_EQ(Showing(manager), 0);

    // No frame runs between the six hits, so none of the first five numbers can finish and the
    // sixth has to extend the pool. It lands at index 5 with the text "15".
    for (int hit = 0; hit < 6; ++hit) manager->Spawn(fighter->transform(), std::to_string(10 + hit));
    EXPECT_EQ(manager->textPool.size(), 6u);
    EXPECT_EQ(Showing(manager), 6);
    EXPECT_EQ(manager->textPool[5]->GetComponent<PoppingText>()->Text(), "15");
    Seconds(0.85f);
    EXPECT_EQ(Showing(manager), 0);
    // All six are idle by now, so the first entry is reused and the pool keeps its size; the lines
    // below rely on index 0.
    manager->Spawn(fighter->transform(), "99");
    EXPECT_EQ(manager->textPool.size(), 6u);

    // The number floats over its object and stays put once the object is gone.
    auto* number = manager->textPool[0]->GetComponent<PoppingText>();
    ASSERT_TRUE(number->gameObject()->activeSelf());
    Seconds(0.1f);
    Vec2 before = ui::ScreenRectOf(number->transform()).Center();
    // The expected point is the fighter's position plus the number's own offset, projected to the
    // screen. The comparison allows one pixel.
    Vec3 expected = camera->GetComponent<Camera>()->WorldToScreenPoint(fighter->transform()->position() + number->randomVector);
    EXPECT_NEAR(before.x, expected.x, 1.0f);
    EXPECT_NEAR(before.y, expected.y, 1.0f);
    // The target vanishes while the number is still up, so the number has to keep its last place
    // and must not read the dead object.
    world.DestroyImmediate(fighter);
    Seconds(0.2f);
    Vec2 after = ui::ScreenRectOf(number->transform()).Center();
    EXPECT_NEAR(after.x, before.x, 0.01f);
    EXPECT_NEAR(after.y, before.y, 0.01f);
}

TEST_F(WidgetsTest, RecyclingGridMovesRowsAndJumpsToAnItem) {
    json def = json::parse(R"({"name": "Canvas",
        "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}, {"type": "GraphicRaycaster"}],
        "children": [{"name": "View",
            "components": [{"type": "RectTransform", "sizeDelta": [520, 400]}, {"type": "RectMask"},
                           {"type": "ScrollRect", "content": "View/Content", "horizontal": false},
                           {"type": "CSInfiniteScrolling", "maxItemCount": 30, "targetID": 14}],
            "children": [{"name": "Content",
                "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                                "sizeDelta": [520, 500]},
                               {"type": "GridLayoutGroup", "cellSize": [150, 150], "cellSpacing": [16, 16]}],
                "children": []}]}]})");
    json& cells = def["children"][0]["children"][0]["children"];
    for (int i = 0; i < 9; ++i)
        cells.push_back({{"name", "cell" + std::to_string(i)},
                         {"components", json::array({{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "Button"}}})}});
    GameObject* canvas = Templates::Instantiate(def);
    auto* grid = canvas->transform()->Find("View")->gameObject()->GetComponent<CSInfiniteScrolling>();
    Seconds(0.05f);
    // Three cells of 150 with two gaps of 16 take 482 of the 520 width, and a fourth would need
    // 648. Nine cells then make 3 rows, the last starting at cell 6. A row step is 150 + 16 = 166,
    // and 30 items in 10 rows give a content height of 1660.
    EXPECT_EQ(grid->columnCount, 3);
    EXPECT_EQ(grid->rowCount, 3);
    EXPECT_EQ(grid->oneBlockHeight, 166);
    EXPECT_EQ(grid->initializedBottomIndex, 6);
    EXPECT_FLOAT_EQ(grid->content->sizeDelta.y, 1660);
    EXPECT_EQ(grid->itemIDs.size(), 30u);

    Transform* content = grid->content->transform();
    float firstRowY = content->GetChild(0)->localPosition().y;
    // A normalized y of 1 is the top, and the scrollable range is 1660 - 400 = 1260. Moving 200
    // units passes one row of 166, so cells 0 to 2 move below the other two rows, and cell 3 leads
    // the top row with item 3.
    grid->scrollRect->SetNormalizedPosition({0, 1 - 200.0f / (1660 - 400)});  // 200 units down
    EXPECT_EQ(grid->curTopIndex, 3);
    EXPECT_EQ(grid->curBottomIndex, 0);
    EXPECT_EQ(grid->curIndex, 3);
    EXPECT_FLOAT_EQ(content->GetChild(0)->localPosition().y, firstRowY - 166 * 3);  // the top row went to the bottom
    grid->scrollRect->SetNormalizedPosition({0, 1});
    EXPECT_EQ(grid->curTopIndex, 0);
    EXPECT_EQ(grid->curIndex, 0);
    EXPECT_FLOAT_EQ(content->GetChild(0)->localPosition().y, firstRowY);

    // Item 14 lies in row 14 / 3 = 4, whose first item is 12, and the content moves up by 4 * 166
    // = 664. Cell 4 is in the second row of cells, so it now stands in row 5, with its centre half
    // a cell, 75, below that row's top.
    grid->JumpToTargetID(14);
    EXPECT_EQ(grid->curIndex, 12);
    EXPECT_FLOAT_EQ(grid->content->anchoredPosition().y, 664);  // ((12 + 1) / 3) rows of 166
    EXPECT_FLOAT_EQ(content->GetChild(4)->localPosition().y, -75 - 166 * (4 + 1));
    grid->JumpToTargetID(77);  // absent: nothing
    EXPECT_EQ(grid->curIndex, 12);

    Log::Clear();
    // The list already holds its maximum of 30 ids, so nothing is added and a message is logged.
    grid->AddRandomID();
    EXPECT_TRUE(Log::Contains("Backpack is Full!"));
    // Ties the button of cell 0 to list position 2. Pressing it removes that entry and the later
    // ones move up, so position 2 then holds id 3 and there is room for one more.
    grid->InitializedChildButton(content->GetChild(0), 2);
    ui::UiSystem::TapAt(ui::ScreenRectOf(content->GetChild(4)).Center());  // not that cell: nothing
    EXPECT_EQ(grid->itemIDs.size(), 30u);
    content->GetChild(0)->gameObject()->GetComponent<ui::Button>()->Press();
    EXPECT_EQ(grid->itemIDs.size(), 29u);
    EXPECT_EQ(grid->itemIDs[2], 3);
    grid->AddRandomID();
    EXPECT_EQ(grid->itemIDs.size(), 30u);
}
