#pragma once
#include <array>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace knockabout {

// Development aid for dressing a fighter model: keys 1 to 4 step through its weapons, heads,
// cloths and bodies, showing only the chosen one of each list.
class ChangeHand : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> weapons, heads, cloths, bodies;
    std::array<int, 4> chosen{};  // index shown in each list

    void Start() override;
    void Update() override;
    // Shows the next object of list `list` (0 weapons, 1 heads, 2 cloths, 3 bodies).
    void Next(int list);

private:
    std::vector<engine::Ref<engine::GameObject>>& List(int list);
    void Show(int list);
};

}  // namespace knockabout
