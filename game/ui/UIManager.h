#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/AsyncOp.h"
#include "engine/scene/GameObject.h"
#include "game/core/Common.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/PageType.h"
#include "game/ui/UIWindowType.h"

namespace knockabout {

// Loads a page: takes the canvas root, completes with the page's new object.
using OpenPageCallback = std::function<std::shared_ptr<AsyncOp<Ref<GameObject>>>(Transform* canvasRoot)>;
// Told once the page is shown.
using PageOpenedCallback = std::function<void(GameObject* page)>;

struct WindowRootInfo {
    Ref<Transform> root;  // empty until the layer is first used
    int startDepth = 0;
};

// One page of the game as the window manager keeps it.
struct PageBean {
    PageType _pageType = PageType::main;
    Ref<GameObject> _pageGo;  // reads as empty before the first load and after the object is destroyed
    Ref<BaseWindow> window;
    OpenPageCallback openPageCallback;
    bool isLoading = false;

    bool isOpen() const { return _pageGo && _pageGo->activeSelf(); }
};

// Owns the pages: one screen-space canvas with a root per layer ("100", "200", ... in ascending
// order, so higher layers draw on top) and one record per page type. Pages are opened and closed
// only through it; it lives in the scene that first asked for it.
class UIManager : public Component {
public:
    // The manager of the current scene, built on first use.
    static UIManager* instance();

    std::string popupText;  // what the pop-up page shows
    std::map<UIWindowType, WindowRootInfo> m_WindowRootDic;
    std::map<PageType, PageBean> pages;
    Ref<Transform> rootTrans;

    void Init();
    void InitWindowRoot();
    // The layer's root, created on first use; null for a value that is no layer.
    Transform* GetTargetWindowRoot(UIWindowType type);
    // Where a layer root numbered `id` belongs among the parent's children.
    static int SetItemIndex(Transform* parent, int id);

    bool isLoad(PageType type) const;
    bool isOpen(PageType type) const;
    // Names of the open pages ("main", "popup"), for the automation driver.
    std::vector<std::string> openPages() const;
    // The highest layer number that holds an open page; 0 when none is open.
    int TopOpenLayer() const;
    // The number of the layer root that `t` hangs under, at any depth; 0 outside the layers.
    static int LayerOf(Transform* t);
    // Shows the page, loading it first if needed, then calls `callback`. When the page is already
    // loaded everything happens before this returns; a load finishes on a later frame. A second
    // open while the first load runs is dropped.
    void OpenPage(PageType type, PageOpenedCallback callback = nullptr);
    void ClosePage(PageType type, bool destroy = false);
    // The same by page name ("shop"), for the automation driver; false for a name that is no page.
    bool OpenPageNamed(const std::string& name);
    bool ClosePageNamed(const std::string& name);
    // Esc, the phone's back gesture, a controller's B or Start: the topmost open page that has an
    // exit of its own takes it. A controller's B leaves the fight's control page alone (there it
    // grabs). Nothing happens while a full-screen ad is up. True when a page took it.
    bool HandleBack(bool fromControllerB = false);
    void Update() override;
    // Resets a freshly loaded page to fill its layer.
    static void NormalizeUI(GameObject* page);
    // Draws the object on top of its siblings.
    static void BringGoToFront(Transform* t);

private:
    void RegisterPage(PageType type, OpenPageCallback opener);
    Routine OpenPageRoutine(PageType type, PageOpenedCallback callback);

    static inline Ref<UIManager> _instance;
    static inline Ref<GameObject> _holder;
};

}  // namespace knockabout
