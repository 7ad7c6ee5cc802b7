/*
 * Keeps one record per page type and drives each page through loading, showing, hiding and
 * destroying. Init must run first, since it creates the records; instance does this when it builds
 * the manager. Opening runs as a routine that shows a loaded page at once or waits for its opener,
 * while closing normally just hides the object so that the next open is quick. Layer roots are
 * made on demand under the canvas and named by number, and that number is read back from the name
 * to order the layers and to choose which page gets a back press first.
 */
#include "game/ui/UIManager.h"

#include <algorithm>
#include <charconv>

#include "engine/input/Input.h"
#include "engine/scene/Registry.h"
#include "engine/services/AdProvider.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/OpenPageCall.h"
#include "game/ui/UITools.h"

namespace knockabout {

KNOCKABOUT_COMPONENT(UIManager) {
    r.Field("popupText", &UIManager::popupText).ReadOnly("openPages", &UIManager::openPages);
    // Callers by name get the string versions, which report an unknown name instead of needing a
    // PageType.
    r.Method("OpenPage", &UIManager::OpenPageNamed).Method("ClosePage", &UIManager::ClosePageNamed);
    // Reached without a path, the scene's manager is built on first use, as the game's pages do.
    r.Instance(&UIManager::instance);
}

UIManager* UIManager::instance() {
    // Either reference reads as empty once its object is gone, for example with its scene, and a
    // new canvas and manager are then built.
    if (!_holder || !_instance) {
        GameObject* holder = GameObject::Create("UIManager");
        _holder = holder;
        _instance = holder->AddComponent<UIManager>();
        holder->AddComponent<ui::Canvas>();
        holder->AddComponent<ui::GraphicRaycaster>();
        auto* scaler = holder->AddComponent<ui::CanvasScaler>();
        scaler->uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1920, 1080};
        scaler->matchWidthOrHeight = 0.7f;
        // The root must be set before a page opens: openers receive it, and layer roots are hung
        // under it.
        _instance->rootTrans = holder->transform();
        _instance->Init();
    }
    return _instance.Get();
}

void UIManager::Update() {
    // The else keeps this to one back step per frame, even when a key and the B button go down
    // together.
    if (Input::GetKeyDown("escape") || Input::GetKeyDown("ac back") || Input::GetControllerButtonDown("start"))
        HandleBack();
    else if (Input::GetControllerButtonDown("b"))
        HandleBack(true);
}

// Climbs until the parent is the topmost object, so it relies on the canvas having no parent. From
// UIManager/300/page/label it stops at "300" and returns 300. A null or topmost transform gives 0,
// as does a name that does not start with a number.
int UIManager::LayerOf(Transform* t) {
    while (t && t->parent() && t->parent()->parent()) t = t->parent();
    if (!t || !t->parent()) return 0;
    int layer = 0;
    const std::string& name = t->gameObject()->name;
    std::from_chars(name.data(), name.data() + name.size(), layer);
    return layer;
}

int UIManager::TopOpenLayer() const {
    int top = 0;
    for (const auto& [type, bean] : pages)
        if (bean.isOpen()) top = std::max(top, LayerOf(bean._pageGo->transform()));
    return top;
}

// Works on a sorted snapshot, because OnBack may open or close pages. Pages are asked from the
// front backwards until one accepts; one that declines passes the press to the page behind it.
bool UIManager::HandleBack(bool fromControllerB) {
    if (SimulatedAdProvider* ads = SimulatedAdProvider::Current(); ads && ads->ShowingKind()) return false;
    struct Open {
        int layer, sibling;
        PageType type;
        BaseWindow* window;
    };
    std::vector<Open> open;
    for (auto& [type, bean] : pages) {
        if (!bean.isOpen() || !bean.window) continue;
        Transform* t = bean._pageGo->transform();
        open.push_back({LayerOf(t), t->GetSiblingIndex(), type, bean.window.Get()});
    }
    std::sort(open.begin(), open.end(), [](const Open& a, const Open& b) {
        // Higher layer first; within one layer the later sibling, which is drawn on top, comes
        // first.
        return a.layer != b.layer ? a.layer > b.layer : a.sibling > b.sibling;
    });
    for (const Open& page : open) {
        // Pages in front of the control page have already had their chance; those behind it must
        // not react to this button.
        if (fromControllerB && page.type == PageType::control) return false;
        if (page.window->OnBack()) return true;
    }
    return false;
}

// Starts from empty records, so a page type that is not registered here is ignored by both
// OpenPage and ClosePage.
void UIManager::Init() {
    InitWindowRoot();
    pages.clear();
    RegisterPage(PageType::main, OpenPageCall::openMainPage);
    RegisterPage(PageType::match, OpenPageCall::openMatchPage);
    RegisterPage(PageType::play_state, OpenPageCall::openPlayStatePage);
    RegisterPage(PageType::control, OpenPageCall::openControlPage);
    RegisterPage(PageType::shop, OpenPageCall::openShopPage);
    RegisterPage(PageType::lose, OpenPageCall::openLosePage);
    RegisterPage(PageType::settle, OpenPageCall::openSettlePage);
    RegisterPage(PageType::upgrade, OpenPageCall::openUpgradePage);
    RegisterPage(PageType::popup, OpenPageCall::openPopupPage);
    RegisterPage(PageType::adgetgold, OpenPageCall::openAdGetGold);
    RegisterPage(PageType::select, OpenPageCall::openSelect);
    RegisterPage(PageType::onlinerewards, OpenPageCall::openOnlineRewards);
    RegisterPage(PageType::getaward, OpenPageCall::openGetAward);
    RegisterPage(PageType::luckydraw, OpenPageCall::openLuckDraw);
    RegisterPage(PageType::getgold, OpenPageCall::openGetGold);
    RegisterPage(PageType::dailytask, OpenPageCall::openDailyTask);
    RegisterPage(PageType::signin, OpenPageCall::openSignin);
    RegisterPage(PageType::countdown, OpenPageCall::openCountDown);
    RegisterPage(PageType::guide, OpenPageCall::openGuide);
    RegisterPage(PageType::settings, OpenPageCall::openSettings);
}

void UIManager::RegisterPage(PageType type, OpenPageCallback opener) {
    PageBean& bean = pages[type];
    bean._pageType = type;
    bean.openPageCallback = std::move(opener);
}

void UIManager::InitWindowRoot() {
    m_WindowRootDic.clear();
    // Only the numbers are recorded here; the objects follow in GetTargetWindowRoot.
    for (UIWindowType type : kAllWindowTypes) m_WindowRootDic[type] = WindowRootInfo{nullptr, static_cast<int>(type)};
}

Transform* UIManager::GetTargetWindowRoot(UIWindowType type) {
    auto it = m_WindowRootDic.find(type);
    if (it == m_WindowRootDic.end()) return nullptr;
    WindowRootInfo& info = it->second;
    if (!info.root) {
        GameObject* layer = GameObject::Create(std::to_string(static_cast<int>(type)));
        // Parented before it is stretched, because the rectangle is measured against its parent's
        // edges.
        UITools::AddChildToTarget(rootTrans.Get(), layer->transform(), true, true);
        auto* rect = layer->AddComponent<ui::RectTransform>();
        UITools::FillInCanvas(rect);
        info.root = layer->transform();
        // SetItemIndex counts the new layer among the children, so this has to come after it was
        // added.
        layer->transform()->SetSiblingIndex(SetItemIndex(rootTrans.Get(), static_cast<int>(type)));
    }
    return info.root.Get();
}

// Expects the new child to be last already. With children 2, 100, 500 and a new 300, the first
// larger number is 500 at index 2, so 300 goes there and 500 moves up. With no larger number the
// result is count - 1, the place the child already has.
int UIManager::SetItemIndex(Transform* parent, int id) {
    int count = parent ? parent->childCount() : 0;
    for (int i = 0; i < count; ++i) {
        const std::string& name = parent->GetChild(i)->gameObject()->name;
        int number = 0;
        auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
        // The whole name must be a number; children with other names are passed over.
        if (error == std::errc() && end == name.data() + name.size() && number > id) return i;
    }
    return count > 0 ? count - 1 : 0;
}

// True for a hidden page as well; once the object is destroyed it turns false, and the next open
// loads again.
bool UIManager::isLoad(PageType type) const {
    auto it = pages.find(type);
    return it != pages.end() && it->second._pageGo;
}

bool UIManager::isOpen(PageType type) const { return isLoad(type) && pages.at(type).isOpen(); }

std::vector<std::string> UIManager::openPages() const {
    std::vector<std::string> out;
    for (const auto& [type, bean] : pages)
        if (isOpen(type)) out.push_back(PageTypeName(type));
    return out;
}

void UIManager::OpenPage(PageType type, PageOpenedCallback callback) { StartRoutine(OpenPageRoutine(type, std::move(callback))); }

Routine UIManager::OpenPageRoutine(PageType type, PageOpenedCallback callback) {
    Log::Info("Open Page: ", PageTypeName(type));
    auto it = pages.find(type);
    if (it == pages.end()) co_return;
    PageBean& bean = it->second;
    // An open page is only raised: OnShow does not run again, so its content and any countdown
    // carry on.
    if (isOpen(type)) {
        BringGoToFront(bean._pageGo->transform());
        if (callback) callback(bean._pageGo.Get());
        co_return;
    }
    if (isLoad(type)) {
        GameObject* page = bean._pageGo.Get();
        page->SetActive(true);
        if (bean.window) bean.window->OnShow();
        BringGoToFront(page->transform());
        if (callback) callback(page);
        co_return;
    }
    // The request is dropped together with its callback.
    if (bean.isLoading) co_return;
    bean.isLoading = true;
    // The operation is held in a local because its result is read after the wait.
    auto load = bean.openPageCallback(rootTrans.Get());
    co_await load;
    // The record may be gone with a new Init; look it up again.
    auto again = pages.find(type);
    if (again == pages.end()) co_return;
    PageBean& loaded = again->second;
    loaded.isLoading = false;
    GameObject* page = load->Result().Get();
    if (!page) {
        // Unlike a stuck loading flag, a failed load leaves the page closed so that a later open retries.
        Log::Error("Open Page: ", PageTypeName(type), " failed: ", load->Succeeded() ? "the page was destroyed" : load->Error());
        co_return;
    }
    loaded.window = page->GetComponent<BaseWindow>();
    // Runs once per loaded object, before its first OnShow; later openings skip it.
    if (loaded.window) loaded.window->InitProperty();
    NormalizeUI(page);
    page->SetActive(true);
    if (loaded.window) loaded.window->OnShow();
    // Set after OnShow, so during the first OnShow isOpen still says false for this page; on later
    // openings it already says true.
    loaded._pageGo = page;
    if (callback) callback(page);
}

void UIManager::ClosePage(PageType type, bool destroy) {
    auto it = pages.find(type);
    if (it == pages.end()) return;
    PageBean& bean = it->second;
    // Destroying also covers a page that is loaded but hidden. The record keeps its opener, so the
    // page can be loaded anew.
    if (destroy && bean._pageGo) {
        if (bean.window) bean.window->OnClose();
        World::Current().DestroyImmediate(bean._pageGo.Get());
        bean._pageGo.Reset();
        bean.window.Reset();
        return;
    }
    if (isOpen(type)) {
        // OnClose comes before the object is hidden, so the page is still active while it runs.
        if (bean.window) bean.window->OnClose();
        bean._pageGo->SetActive(false);
    }
}

bool UIManager::OpenPageNamed(const std::string& name) {
    std::optional<PageType> type = PageTypeFromName(name);
    if (type) OpenPage(*type);
    // True means the name is a page, not that the page has opened; it may still be loading.
    return type.has_value();
}

bool UIManager::ClosePageNamed(const std::string& name) {
    std::optional<PageType> type = PageTypeFromName(name);
    if (type) ClosePage(*type);
    return type.has_value();
}

void UIManager::NormalizeUI(GameObject* page) {
    if (!page) return;
    Transform* t = page->transform();
    t->SetLocalPosition(Vec3::Zero());
    t->SetLocalScale(Vec3::One());
    // The anchors stay as the page has them, so zero offsets fill the layer only when those
    // anchors span it.
    if (auto* rect = page->GetComponent<ui::RectTransform>()) {
        rect->SetOffsetMax({0, 0});
        rect->SetOffsetMin({0, 0});
    }
}

void UIManager::BringGoToFront(Transform* t) {
    if (t) t->SetAsLastSibling();
}

}  // namespace knockabout
