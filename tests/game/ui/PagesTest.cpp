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

TEST_F(PagesTest, ThePopupPageOpensOnItsLayerStretchedOverIt) {
    UIManager* manager = UIManager::instance();
    manager->OpenPage(PageType::popup);
    Seconds(0.2f);
    GameObject* popup = world.FindByPath("UIManager/500/Popup(Clone)");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup, manager->pages[PageType::popup]._pageGo.Get());
    // Stretched over the whole layer, which covers the canvas.
    EXPECT_EQ(ui::RectOf(popup->transform()).Size(), manager->GetComponent<ui::Canvas>()->RootRect().Size());
}

TEST_F(PagesTest, PopupShowsTheTextAndClosesItselfAfterOnePointFourSeconds) {
    UIManager* manager = UIManager::instance();
    manager->popupText = "金币不足 Not enough coins";
    manager->OpenPage(PageType::popup);
    Seconds(0.05f);
    ASSERT_TRUE(manager->isOpen(PageType::popup));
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
    manager->OpenPage(PageType::popup);
    EXPECT_TRUE(manager->isOpen(PageType::popup));
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(page->transform()->GetChild(1)->gameObject()->GetComponent<ui::Text>()->text, "second");
    Seconds(1.35f);
    EXPECT_TRUE(manager->isOpen(PageType::popup));
    Seconds(0.1f);
    EXPECT_FALSE(manager->isOpen(PageType::popup));
}
