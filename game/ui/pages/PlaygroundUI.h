#pragma once
#include "engine/scene/Component.h"
#include "game/core/Common.h"

namespace knockabout {

// The playground's control page: the stick and the punch, kick and jump buttons drive the
// motion-framework body, Help shows the controls of both bodies, Settings opens the game's
// settings page; its Back button loads the main page's scene.
class PlaygroundUI : public engine::Component {
public:
    Ref<GameObject> ui_HelpButton;
    Ref<GameObject> ui_Help;  // the help overlay, hidden until asked for
    Ref<GameObject> ui_CloseHelpButton;
    Ref<GameObject> ui_SettingsButton;  // the game's settings page, over the playground

    void Start() override;
    void ShowHelp(bool show);
};

}  // namespace knockabout
