/*
 * Steps through four lists of model parts and keeps one object of each active. Start applies the
 * stored choices, Update turns key presses into calls of Next, and Next advances the index before
 * Show switches the objects.
 */
#include "game/dev/ChangeHand.h"

#include "engine/input/Input.h"
#include "engine/scene/Registry.h"

namespace knockabout {

using namespace engine;

std::vector<Ref<GameObject>>& ChangeHand::List(int list) {
    switch (list) {
        case 0: return weapons;
        case 1: return heads;
        case 2: return cloths;
        default: return bodies;
    }
}

void ChangeHand::Start() {
    for (int list = 0; list < 4; ++list) Show(list);
}

void ChangeHand::Update() {
    static constexpr const char* kKeys[4] = {"1", "2", "3", "4"};
    for (int list = 0; list < 4; ++list)
        if (Input::GetKeyDown(kKeys[list])) Next(list);
}

void ChangeHand::Next(int list) {
    // The range check matters because List answers any other number with bodies, while chosen has
    // just four entries. The empty check prevents a modulo by zero.
    if (list < 0 || list > 3 || List(list).empty()) return;
    chosen[list] = (chosen[list] + 1) % static_cast<int>(List(list).size());
    Show(list);
}

void ChangeHand::Show(int list) {
    auto& objects = List(list);
    // References whose object is gone are skipped but still count as positions, so the step can
    // land on one and show nothing.
    for (int i = 0; i < static_cast<int>(objects.size()); ++i)
        if (GameObject* o = objects[i].Get()) o->SetActive(i == chosen[list]);
}

KNOCKABOUT_COMPONENT(ChangeHand) {
    r.Field("weapons", &ChangeHand::weapons)
        .Field("heads", &ChangeHand::heads)
        .Field("cloths", &ChangeHand::cloths)
        .Field("bodies", &ChangeHand::bodies)
        .Field("chosen", &ChangeHand::chosen)
        .Method("Next", &ChangeHand::Next);
}

}  // namespace knockabout
