#pragma once
#include <vector>

#include "game/arena/ClimbPointConfig.h"
#include "game/arena/FistGround.h"
#include "game/arena/ThrowPointConfig.h"
#include "game/arena/SceneConfigBase.h"

namespace knockabout {

// The fist arena: four platforms, three of which drop one after another, every `DropTime`
// seconds of play in Survive mode, in a random direction; the last one stays. Answers the AI's
// climb and throw point questions from the platforms still in play.
class Config_Fist : public SceneConfigBase {
public:
    std::vector<engine::Ref<FistGround>> Grounds;  // the four platforms
    std::vector<engine::Ref<ThrowPointConfig>> ThrowConfigs;  // of the platforms still in play
    std::vector<engine::Ref<ClimbPointConfig>> ClimbConfigs;
    float DropTime = 40;  // s between drops; counts down during play
    float _dropTimeBackup = 40;
    int _groundIndex = 0;  // the next platform to drop
    bool _groundSequencePositive = true;  // platform 0 first; otherwise platform 3 first

    void Start() override;
    void Update() override;

    void RemoveGroundPoints(FistGround* ground);
    engine::Vec3 GetClimbPoints(engine::Vec3 pos, float range, bool usePath) override;
    engine::Vec3 GetDropPoint(engine::Vec3 pos, float range) override;
};

}  // namespace knockabout
