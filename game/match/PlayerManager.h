#pragma once
#include <vector>

#include "engine/scene/Transform.h"
#include "game/body/FighterRoster.h"

namespace knockabout {

class PlayerCtrl;

// The fight's registry of fighters and the spatial questions the fighters and the AI ask of it.
class PlayerManager : public FighterRoster {
public:
    std::vector<engine::Ref<PlayerCtrl>> PlayerList;  // spawn order: the player first
    engine::Ref<PlayerCtrl> mainPlayer;

    // The manager of the current fight scene; none once that scene is gone.
    static PlayerManager* Instance();

    const std::vector<engine::Ref<PlayerCtrl>>& Fighters() const override { return PlayerList; }
    FighterBase* FighterAt(std::size_t index) const override;
    FighterBase* NearestFighter(engine::Transform* trans, engine::Transform* rotationTrans, float range, bool face,
                                float faceAngle, const FighterBase* skip) const override;
    // The throw point nearest to `pos` of the nearest throw-point config within `range`; zero
    // when none is in range.
    engine::Vec3 GetDropPoint(engine::Vec3 pos, float range) const;
    // The same over the climb-point configs.
    engine::Vec3 GetClimbPoints(engine::Vec3 pos, float range) const;
    void RefreshAI() override;
    // Deactivates every fighter, the player's first (the round is over).
    void DisablePlayers();

    void Awake() override;
};

}  // namespace knockabout
