/*
 * An automation command turns a JSON request into a weapon in the running scene. PlaceWeapon
 * resolves the row to a template, instantiates it, then equips or positions it and runs a frame
 * before it answers. Bad requests leave by exception, whether thrown here or by the JSON library's
 * `at` and `get`.
 */
#include <stdexcept>
#include <string>

#include "engine/core/Application.h"
#include "engine/math/MathJson.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/core/GameLoader.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/weapons/WponLogicBase.h"

namespace knockabout {
namespace {

using nlohmann::json;

PlayerCtrl* FighterNamed(const std::string& name) {
    engine::GameObject* o = engine::World::Current().FindByName(name);
    PlayerCtrl* ctrl = o ? o->GetComponent<PlayerCtrl>() : nullptr;
    if (!ctrl) throw std::runtime_error("no fighter named \"" + name + "\"");
    return ctrl;
}

// {"cmd":"weapon","id":1,"at":[x,y,z]}: lays a loose weapon of Weapon_Data row `id` there;
// {"cmd":"weapon","id":4,"equip":"Fighter_2"} puts it straight into that fighter's hand. Answers
// the weapon object's name, unique in the scene.
json PlaceWeapon(const json& request) {
    // Counts over all calls and rows: the second weapon made gets "_2" even if the first came from
    // another row.
    static int made = 0;
    int id = request.at("id").get<int>();
    auto address = GameLoader::WeaponAddress(id);
    if (!address) throw std::runtime_error("Weapon_Data has no row " + std::to_string(id));
    engine::GameObject* weapon = engine::Templates::Instantiate(std::string_view(*address));
    auto* logic = weapon ? weapon->GetComponent<WponLogicBase>() : nullptr;
    if (!logic) throw std::runtime_error(*address + " is not a weapon");
    weapon->name += "_" + std::to_string(++made);
    // "equip" takes precedence, so "at" is read only without it.
    if (request.contains("equip")) {
        PlayerCtrl* fighter = FighterNamed(request["equip"].get<std::string>());
        weapon->transform()->SetPosition(fighter->JointComp.Root.trans->position());
        logic->Equip(*fighter);
    } else {
        weapon->transform()->SetPosition(request.at("at").get<Vec3>());
    }
    engine::Application::RunFrames(1);
    return {{"name", weapon->name}};
}

// The comma expression registers the command during static initialisation; the constant only gives
// that call a place to run.
[[maybe_unused]] const bool kRegistered = (engine::RegisterAutomationCommand("weapon", PlaceWeapon), true);

}  // namespace
}  // namespace knockabout
