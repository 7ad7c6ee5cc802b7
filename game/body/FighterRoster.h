#pragma once
#include <cstddef>
#include <vector>

#include "engine/scene/Component.h"

namespace knockabout {

class FighterBase;
class PlayerCtrl;

// The fight's fighters as the rooms below the match see them. The match's PlayerManager is the
// one implementation; outside a fight scene there is none.
class FighterRoster : public engine::Component {
public:
    // The roster of the fight scene now running; none outside one.
    static FighterRoster* Current();

    // Every fighter of the fight, in spawn order: the player first.
    virtual const std::vector<engine::Ref<PlayerCtrl>>& Fighters() const = 0;
    // Fighters()[index] as the body sees it; none once destroyed.
    virtual FighterBase* FighterAt(std::size_t index) const = 0;
    // The nearest fighter (horizontal distance to its centre of mass) within `range` of `trans`,
    // other than the one whose centre of mass `trans` is, that is alive, on land and not carried,
    // flying or climbing; with `face`, only one in front of `rotationTrans` within `faceAngle`
    // degrees; never `skip`. Among equal distances the later in the list wins.
    virtual FighterBase* NearestFighter(engine::Transform* trans, engine::Transform* rotationTrans, float range,
                                        bool face, float faceAngle, const FighterBase* skip) const = 0;
    // NearestFighter as the fighter hub, for the rooms that know it (every fighter of the roster
    // is one); the body and the layers ask for FighterBase.
    template <class Fighter = PlayerCtrl>
    Fighter* GetNearPlayer(engine::Transform* trans, engine::Transform* rotationTrans, float range, bool face,
                           float faceAngle, const Fighter* skip = nullptr) const {
        return static_cast<Fighter*>(NearestFighter(trans, rotationTrans, range, face, faceAngle, skip));
    }
    // Every fighter plans its route again.
    virtual void RefreshAI() = 0;

protected:
    // Makes this the roster every question reaches until it is destroyed.
    void Publish();
};

}  // namespace knockabout
