#pragma once
#include "engine/scene/Component.h"
#include "game/core/Common.h"
#include "game/ui/UIWindowType.h"

namespace knockabout {

// Base of every page component. The window manager calls InitProperty once after the first load,
// OnShow each time the page is shown and OnClose each time it is hidden or destroyed.
// On creation it binds its controls: every reflected field whose name contains "ui_" gets the
// first component of its type on an object named like the field without the "ui_" (field
// `ui_play_btn`, child "play_btn"), searched depth-first through the page, inactive objects
// included. Pages that override Awake call BaseWindow::Awake first.
class BaseWindow : public Component {
public:
    // The layer a page declares for itself; the window manager places pages by their opener instead.
    UIWindowType windowType = UIWindowType::Normal;

    virtual void OnShow() {}
    virtual void OnClose() {}
    virtual void InitProperty() {}
    // The page's own exit, taken for Esc, the phone's back gesture and a controller's B or Start
    // when the page is the topmost one that has an exit; false: the page has none.
    virtual bool OnBack() { return false; }

    void Awake() override { AutoLinkUI(nullptr); }
    // `uiRoot` is not used: the page's own object is searched.
    void AutoLinkUI(GameObject* uiRoot);
};

}  // namespace knockabout
