#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace knockabout {

class PlayerCtrl;

// The live ranking on the fight HUD: one bar per placing (its children, in order), re-sorted
// whenever a fighter is knocked out. Fighters still in the fight come first, each group by
// knock-outs, highest first, ties in roster order.
class PlayerRanking : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> playerBars;
    std::vector<engine::Ref<PlayerCtrl>> barSequence;  // who holds each bar, best first

    ~PlayerRanking() override;

    void RefreshRank();

    void Awake() override;
    void Start() override;

    // "name:score" per bar, best first, "name:score:out" for the knocked out (for the driver).
    std::vector<std::string> Standings() const;
};

}  // namespace knockabout
