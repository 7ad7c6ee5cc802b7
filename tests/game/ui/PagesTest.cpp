/*
 * Opens the game's pages through UIManager and advances the fixture's world until they have
 * loaded, then inspects the resulting objects. An open request starts a load, so a first opening
 * needs frames before the page object can be looked up, while a loaded page is shown again at
 * once. The tests cover placement on the layers, the timed life of the pop-up and opening by name.
 * Pages are reached through the manager's table, which holds the live object of each page type.
 */
#include "GameUiFixture.h"

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/UIManager.h"

using namespace knockabout;

namespace {

using PagesTest = GameUiFixture;

}  // namespace

TEST_F(PagesTest, EveryPageTemplateOpensOnItsLayer) {
    struct Case {
        PageType type;
        const char* path;
    } cases[] = {
        {PageType::main, "UIManager/100/main_ui(Clone)"},         {PageType::match, "UIManager/100/match_ui(Clone)"},
        {PageType::play_state, "UIManager/100/play_state_ui(Clone)"}, {PageType::control, "UIManager/200/control_ui(Clone)"},
        {PageType::settle, "UIManager/200/SettleUI(Clone)"},      {PageType::lose, "UIManager/300/lose_ui(Clone)"},
        {PageType::shop, "UIManager/100/shop_ui(Clone)"},         {PageType::upgrade, "UIManager/200/SkillUpgrade_ui(Clone)"},
        {PageType::popup, "UIManager/500/Popup(Clone)"},          {PageType::adgetgold, "UIManager/500/AdGetGold_ui(Clone)"},
        {PageType::select, "UIManager/300/select_ui(Clone)"},     {PageType::onlinerewards, "UIManager/300/OnlineRewards_ui(Clone)"},
        {PageType::getaward, "UIManager/300/GetAward_ui(Clone)"}, {PageType::luckydraw, "UIManager/300/LuckyDraw_ui(Clone)"},
        {PageType::getgold, "UIManager/300/GetGold_ui(Clone)"},   {PageType::dailytask, "UIManager/300/DailyTask_ui(Clone)"},
        {PageType::signin, "UIManager/300/SignIn_ui(Clone)"},     {PageType::countdown, "UIManager/100/CountDown_ui(Clone)"},
        {PageType::guide, "UIManager/2000/Guide_ui(Clone)"},
    };
    UIManager* manager = UIManager::instance();
    // All the pages are requested before a frame runs, so their loads overlap. The 12 frames that
    // follow are also short enough for the pop-up, which closes itself after 1.4 s, to be still
    // open when it is checked.
    for (const auto& c : cases) manager->OpenPage(c.type);
    Seconds(0.2f);
    for (const auto& c : cases) {
        EXPECT_TRUE(manager->isOpen(c.type)) << PageTypeName(c.type);
        // The lookup by path proves the layer and the name, and the comparison with the manager's
        // table proves that it is the same object and not a second copy.
        GameObject* page = world.FindByPath(c.path);
        ASSERT_NE(page, nullptr) << c.path;
        EXPECT_EQ(page, manager->pages[c.type]._pageGo.Get()) << c.path;
        // Stretched over the whole layer, which covers the canvas.
        EXPECT_EQ(ui::RectOf(page->transform()).Size(), manager->GetComponent<ui::Canvas>()->RootRect().Size()) << c.path;
    }
    // Layers are children of the manager, one for each distinct number in the paths above, in
    // ascending order.
    std::vector<std::string> layers;
    for (int i = 0; i < manager->transform()->childCount(); ++i) layers.push_back(manager->transform()->GetChild(i)->gameObject()->name);
    EXPECT_EQ(layers, (std::vector<std::string>{"100", "200", "300", "500", "2000"}));
}

// The checks bracket the closing time in frames of 1/60 s: 3 + 21 + 54 = 78 frames is 1.3 s, still
// open, and 12 more make 1.5 s, closed. The second showing narrows it to 81 and 87 frames around
// the 84 that make 1.4 s.
TEST_F(PagesTest, PopupShowsTheTextAndClosesItselfAfterOnePointFourSeconds) {
    UIManager* manager = UIManager::instance();
    manager->popupText = "金币不足 Not enough coins";
    manager->OpenPage(PageType::popup);
    Seconds(0.05f);
    ASSERT_TRUE(manager->isOpen(PageType::popup));
    // The pointers to the page and its group are kept across the closing, which is valid because
    // the pop-up is hidden and not destroyed.
    GameObject* page = manager->pages[PageType::popup]._pageGo.Get();
    EXPECT_EQ(page->transform()->GetChild(1)->gameObject()->GetComponent<ui::Text>()->text, "金币不足 Not enough coins");
    auto* group = page->GetComponent<ui::CanvasGroup>();
    Seconds(0.35f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FLOAT_EQ(page->transform()->localScale().x, 1.0f);
    Seconds(0.9f);  // 1.3 s after the show: fading out, still open
    EXPECT_TRUE(manager->isOpen(PageType::popup));
    EXPECT_LT(page->transform()->localScale().x, 0.7f);
    Seconds(0.2f);
    EXPECT_FALSE(manager->isOpen(PageType::popup));
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);

    // Shown again, it runs its whole cycle again.
    manager->popupText = "second";
    // No frame runs between this call and the checks: a loaded page opens within the call, takes
    // the new text and starts again from alpha 0.
    manager->OpenPage(PageType::popup);
    EXPECT_TRUE(manager->isOpen(PageType::popup));
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(page->transform()->GetChild(1)->gameObject()->GetComponent<ui::Text>()->text, "second");
    Seconds(1.35f);
    EXPECT_TRUE(manager->isOpen(PageType::popup));
    Seconds(0.1f);
    EXPECT_FALSE(manager->isOpen(PageType::popup));
}

TEST_F(PagesTest, PagesOpenAndCloseByNameForTheDriver) {
    UIManager* manager = UIManager::instance();
    // The result tells whether the name is known, not whether the page has loaded; that takes the
    // frames below. Closing needs no frame.
    EXPECT_TRUE(manager->OpenPageNamed("shop"));
    EXPECT_FALSE(manager->OpenPageNamed("nowhere"));
    Seconds(0.1f);
    EXPECT_EQ(manager->openPages(), std::vector<std::string>{"shop"});
    EXPECT_TRUE(manager->ClosePageNamed("shop"));
    EXPECT_TRUE(manager->openPages().empty());
}
