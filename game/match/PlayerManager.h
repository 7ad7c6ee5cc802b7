#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace knockabout {

class PlayerCtrl;

// The scene's registry of fighters and the nearest-fighter query the fighters and the AI use.
class PlayerManager : public engine::Component {
public:
    std::vector<engine::Ref<PlayerCtrl>> PlayerList;  // spawn order: the player first
    engine::Ref<PlayerCtrl> mainPlayer;

    // The manager of the current scene; none once that scene is gone.
    static PlayerManager* Instance();

    // The nearest fighter (by horizontal distance to its centre of mass) within `range` of
    // `trans`, other than the one whose centre of mass `trans` is, that is alive, on land and
    // not carried, flying or climbing; with `face`, only those in front of `rotationTrans`
    // within `faceAngle` degrees. Among equal distances the later in the list wins.
    PlayerCtrl* GetNearPlayer(engine::Transform* trans, engine::Transform* rotationTrans, float range, bool face,
                              float faceAngle) const;

    void Awake() override;
};

}  // namespace knockabout
