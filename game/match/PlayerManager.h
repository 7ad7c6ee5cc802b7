#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace knockabout {

class PlayerCtrl;

// The fight's registry of fighters and the spatial questions the fighters and the AI ask of it.
class PlayerManager : public engine::Component {
public:
    std::vector<engine::Ref<PlayerCtrl>> PlayerList;  // spawn order: the player first
    engine::Ref<PlayerCtrl> mainPlayer;

    // The manager of the current fight scene; none once that scene is gone.
    static PlayerManager* Instance();

    // The nearest fighter (horizontal distance to its centre of mass) within `range` of `trans`,
    // other than the one whose centre of mass `trans` is, that is alive, on land and not carried,
    // flying or climbing; with `face`, only one in front of `rotationTrans` within `faceAngle`
    // degrees. Among equal distances the later in the list wins.
    PlayerCtrl* GetNearPlayer(engine::Transform* trans, engine::Transform* rotationTrans, float range, bool face,
                              float faceAngle) const;
    // The throw point nearest to `pos` of the nearest throw-point config within `range`; zero
    // when none is in range.
    engine::Vec3 GetDropPoint(engine::Vec3 pos, float range) const;
    // The same over the climb-point configs.
    engine::Vec3 GetClimbPoints(engine::Vec3 pos, float range) const;
    // Every fighter plans its route again.
    void RefreshAI();
    // Deactivates every fighter, the player's first (the round is over).
    void DisablePlayers();

    void Awake() override;
};

}  // namespace knockabout
