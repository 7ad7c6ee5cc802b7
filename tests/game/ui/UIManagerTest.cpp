#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"

using namespace knockabout;

namespace {

// Shared by all RecordingPage objects, so it shows the order of calls but not which page made
// them. Tests clear it midway to look at one step alone.
std::vector<std::string> g_calls;

// A page that records its life and binds two controls.
class RecordingPage : public BaseWindow {
public:
    Ref<ui::Image> ui_Weapon_Icon;
    Ref<ui::Text> ui_title;
    Ref<ui::Text> ui_missing;
    // The base runs first. The expected order Awake, InitProperty, OnShow also shows that the
    // base's Awake does not itself call InitProperty, which would then be recorded ahead of it.
    void Awake() override {
        BaseWindow::Awake();
        g_calls.push_back("Awake");
    }
    void InitProperty() override { g_calls.push_back("InitProperty"); }
    void OnShow() override { g_calls.push_back("OnShow"); }
    void OnClose() override { g_calls.push_back("OnClose"); }
};

// The fields are registered under their full names, while the children they bind to are named
// without the "ui_" prefix. No child is called "missing", so that field stays empty.
KNOCKABOUT_COMPONENT(RecordingPage) {
    r.Base<BaseWindow>()
        .Field("ui_Weapon_Icon", &RecordingPage::ui_Weapon_Icon)
        .Field("ui_title", &RecordingPage::ui_title)
        .Field("ui_missing", &RecordingPage::ui_missing);
}

// A page object built the way an opener leaves it: on its layer, component added, loaded a frame later.
std::shared_ptr<AsyncOp<Ref<GameObject>>> LoadTestPage(const std::string& name, UIWindowType layer, int* loads) {
    // The count rises when a load is requested, not when it ends, so a dropped request shows as a
    // missing count. The hook runs after this function has returned and therefore captures the
    // name and layer by value.
    auto op = std::make_shared<AsyncOp<Ref<GameObject>>>();
    ++*loads;
    World::Current().AddHook(World::Stage::AfterLateUpdate, [op, name, layer] {
        // Makes the hook act once however many frames it runs in; otherwise each run would build
        // another page.
        if (op->IsDone()) return;
        GameObject* page = GameObject::Create(name + "(Clone)");
        page->AddComponent<ui::RectTransform>();
        GameObject* icon = GameObject::Create("Weapon_Icon", page->transform());
        icon->AddComponent<ui::RectTransform>();
        icon->AddComponent<ui::Image>();
        icon->SetActive(false);
        GameObject* title = GameObject::Create("title", page->transform());
        title->AddComponent<ui::Text>();
        page->transform()->SetParent(UIManager::instance()->GetTargetWindowRoot(layer));
        // Added last, when the children exist and the page is on its layer, so binding can find
        // the controls. Complete comes after it and hands over a finished page.
        page->AddComponent<RecordingPage>();
        op->Complete(page);
    });
    return op;
}

class UIManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        g_calls.clear();
        ui = UIManager::instance();
        // Shop and select get different layers by default; a test that needs them as siblings
        // replaces the callback.
        for (PageType t : {PageType::shop, PageType::select})
            ui->pages[t].openPageCallback = [this, t](Transform*) {
                return LoadTestPage(PageTypeName(t), t == PageType::shop ? UIWindowType::Normal : UIWindowType::Popup, &loads);
            };
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60);
    }
    std::vector<std::string> ChildNames(Transform* t) {
        std::vector<std::string> out;
        for (int i = 0; i < t->childCount(); ++i) out.push_back(t->GetChild(i)->gameObject()->name);
        return out;
    }
    World world;
    UIManager* ui = nullptr;
    int loads = 0;
};

}  // namespace

TEST_F(UIManagerTest, LayerRootsAreNamedByNumberAndSortedAscending) {
    // Requested as 300, 100, 2000, 200, so ascending children prove sorting and not order of
    // creation.
    for (UIWindowType t : {UIWindowType::Popup, UIWindowType::Normal, UIWindowType::Top3, UIWindowType::Normal2})
        ui->GetTargetWindowRoot(t);
    EXPECT_EQ(ChildNames(ui->transform()), (std::vector<std::string>{"100", "200", "300", "2000"}));
    EXPECT_EQ(ui->GetTargetWindowRoot(UIWindowType::Normal), ui->transform()->GetChild(0));
    // A number that is no declared layer gives null instead of a new root.
    EXPECT_EQ(ui->GetTargetWindowRoot(static_cast<UIWindowType>(7)), nullptr);
    EXPECT_EQ(ui->gameObject()->name, "UIManager");
    EXPECT_EQ(UIManager::instance(), ui);
}

TEST_F(UIManagerTest, PageLifeOpenCloseAndBringToFront) {
    std::vector<std::string> callbacks;
    ui->OpenPage(PageType::shop, [&](GameObject* page) { callbacks.push_back(page->name); });
    ui->OpenPage(PageType::shop, [&](GameObject*) { callbacks.push_back("second"); });  // dropped: still loading
    EXPECT_FALSE(ui->isLoad(PageType::shop));
    // The page is completed after the late update of the first frame; the second leaves the
    // manager time to show it.
    Frames(2);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(callbacks, std::vector<std::string>{"shop(Clone)"});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Awake", "InitProperty", "OnShow"}));
    EXPECT_TRUE(ui->isOpen(PageType::shop));
    EXPECT_EQ(world.FindByPath("UIManager/100/shop(Clone)"), ui->pages[PageType::shop]._pageGo.Get());

    // A second page on the same layer goes on top; re-opening the first brings it back up.
    ui->pages[PageType::select].openPageCallback = [this](Transform*) {
        return LoadTestPage("select", UIWindowType::Normal, &loads);
    };
    ui->OpenPage(PageType::select);
    Frames(2);
    Transform* layer = ui->GetTargetWindowRoot(UIWindowType::Normal);
    EXPECT_EQ(ChildNames(layer), (std::vector<std::string>{"shop(Clone)", "select(Clone)"}));
    g_calls.clear();
    ui->OpenPage(PageType::shop, [&](GameObject*) { callbacks.push_back("again"); });
    EXPECT_TRUE(g_calls.empty());  // already open: no InitProperty, no OnShow
    EXPECT_EQ(callbacks.back(), "again");
    EXPECT_EQ(ChildNames(layer), (std::vector<std::string>{"select(Clone)", "shop(Clone)"}));

    // A plain close hides the page and keeps it loaded, so isOpen and isLoad differ from here on.
    ui->ClosePage(PageType::shop);
    EXPECT_EQ(g_calls, std::vector<std::string>{"OnClose"});
    EXPECT_FALSE(ui->isOpen(PageType::shop));
    EXPECT_TRUE(ui->isLoad(PageType::shop));
    ui->ClosePage(PageType::shop);  // not open: nothing
    EXPECT_EQ(g_calls.size(), 1u);
    // Select is already open, so this just reorders the layer and makes the return of shop to the
    // top visible. Re-showing shop then calls OnShow without InitProperty, which ran once after
    // the load.
    ui->OpenPage(PageType::select);  // bring select up, then re-show shop from hidden
    g_calls.clear();
    ui->OpenPage(PageType::shop);
    EXPECT_EQ(g_calls, std::vector<std::string>{"OnShow"});
    EXPECT_EQ(ChildNames(layer).back(), "shop(Clone)");
    EXPECT_EQ(loads, 2);
    // The list follows neither the child order, which is now select then shop, nor the latest
    // opening.
    EXPECT_EQ(ui->openPages(), (std::vector<std::string>{"shop", "select"}));

    // Destroyed, the page loads afresh on the next open.
    ui->ClosePage(PageType::shop, true);
    // With the destroy flag the page object is gone, so the next open has to load again and the
    // count goes from 2 to 3.
    EXPECT_FALSE(ui->isLoad(PageType::shop));
    ui->OpenPage(PageType::shop);
    Frames(2);
    EXPECT_EQ(loads, 3);
    EXPECT_TRUE(ui->isOpen(PageType::shop));
}

TEST_F(UIManagerTest, ControlsBindByChildNameAndMissingOnesWarn) {
    Log::Clear();
    ui->OpenPage(PageType::shop);
    Frames(2);
    auto* page = ui->pages[PageType::shop]._pageGo->GetComponent<RecordingPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->ui_Weapon_Icon);  // inactive children count
    EXPECT_EQ(page->ui_Weapon_Icon->gameObject()->name, "Weapon_Icon");
    EXPECT_EQ(page->ui_title->gameObject()->name, "title");
    EXPECT_FALSE(page->ui_missing);
    EXPECT_TRUE(Log::Contains("window RecordingPage,can not find：missing"));
}

TEST_F(UIManagerTest, AFailedLoadLeavesThePageClosedAndALaterOpenRetries) {
    Log::Clear();
    bool fail = true;
    // Captures the flag by reference, so the same callback fails first and succeeds once the flag
    // is cleared.
    ui->pages[PageType::shop].openPageCallback = [&](Transform*) {
        if (fail) return AsyncOp<Ref<GameObject>>::Failed("no template");
        return LoadTestPage("shop", UIWindowType::Normal, &loads);
    };
    ui->OpenPage(PageType::shop);
    Frames(1);
    // The loading mark must be cleared on failure too, since a request made during a load is
    // dropped and the page could never be opened again.
    EXPECT_FALSE(ui->pages[PageType::shop].isLoading);
    EXPECT_TRUE(Log::Contains("Open Page: shop failed: no template"));
    fail = false;
    ui->OpenPage(PageType::shop);
    Frames(2);
    EXPECT_TRUE(ui->isOpen(PageType::shop));
}

TEST_F(UIManagerTest, ASceneChangeBuildsAFreshManager) {
    ui->OpenPage(PageType::shop);
    Frames(2);
    ASSERT_TRUE(ui->isLoad(PageType::shop));
    // From here the fixture's pointer to the manager dangles; only the fresh one may be used. The
    // new manager starts with its full table of page types but no loaded page.
    world.DestroyImmediate(ui->gameObject());
    UIManager* fresh = UIManager::instance();
    EXPECT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->isLoad(PageType::shop));
    EXPECT_EQ(fresh->pages.size(), 20u);  // the nineteen of the design and the settings page
}
