/*
 * Wires the playground page's buttons when it starts. Two of them switch the same help overlay on
 * and off through ShowHelp, and the third opens the settings page by way of the UI manager.
 */
#include "game/ui/pages/PlaygroundUI.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "game/ui/UIManager.h"

namespace knockabout {
namespace {

template <class F>
void OnClick(const Ref<GameObject>& button, const char* name, F&& handler) {
    // Both an unset object and one without a Button component end in the warning below, so that
    // control stays dead while the rest of the page is still wired.
    auto* b = button ? button->GetComponent<engine::ui::Button>() : nullptr;
    if (!b) {
        Log::Warning("PlaygroundUI: no button ", name);
        return;
    }
    b->onClick.AddListener(std::forward<F>(handler));
}

}  // namespace

void PlaygroundUI::Start() {
    OnClick(ui_HelpButton, "ui_HelpButton", [this] { ShowHelp(true); });
    OnClick(ui_CloseHelpButton, "ui_CloseHelpButton", [this] { ShowHelp(false); });
    OnClick(ui_SettingsButton, "ui_SettingsButton", [] { UIManager::instance()->OpenPage(PageType::settings); });
}

void PlaygroundUI::ShowHelp(bool show) {
    if (ui_Help) ui_Help->SetActive(show);
}

KNOCKABOUT_COMPONENT(PlaygroundUI) {
    r.Field("ui_HelpButton", &PlaygroundUI::ui_HelpButton)
        .Field("ui_Help", &PlaygroundUI::ui_Help)
        .Field("ui_CloseHelpButton", &PlaygroundUI::ui_CloseHelpButton)
        .Field("ui_SettingsButton", &PlaygroundUI::ui_SettingsButton)
        .Method("ShowHelp", &PlaygroundUI::ShowHelp);
}

}  // namespace knockabout
