#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

namespace knockabout {

// Calls an operation of the main page ("main_ui(Clone)", component UI_Main) by name, as the
// economy pages do for its stand preview, money texts and start, shop and upgrade handlers.
// Without the page in the scene it logs and does nothing.
void CallMainPage(std::string_view method, const nlohmann::json& args = nlohmann::json::array());

}  // namespace knockabout
