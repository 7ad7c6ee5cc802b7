#pragma once

namespace knockabout {

class UI_Main;

// The launcher scene's main page ("main_ui(Clone)"), whose stand, money texts and start, shop and
// upgrade handlers the economy pages use; null (logged) when the scene has none.
UI_Main* FindMainPage();

}  // namespace knockabout
