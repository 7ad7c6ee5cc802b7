#pragma once
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace knockabout {

enum class FistState { Wait = 0, Forward = 1, Backward = 2 };
NLOHMANN_JSON_SERIALIZE_ENUM(FistState, {{FistState::Wait, "Wait"}, {FistState::Forward, "Forward"}, {FistState::Backward, "Backward"}})

// A punching fist (or a trip hammer) on a kinematic body: waits a random while, shoots out to
// `EndPos`, strikes during its first 0.2 s out, then eases back to `StartPos`. A fighter it
// strikes flies off, at most once a second. It works only while the round is being fought.
class FistItem : public engine::Component {
public:
    static constexpr const char* kHitClip = "Clip_HammerKick";

    bool Playing = true;   // may start new punches
    bool HitFly = false;   // in the striking phase
    FistState FistEnum = FistState::Wait;
    engine::Vec2 Rd{2, 5};  // s: range of the random waits
    engine::Vec3 StartPos;  // retracted local position
    engine::Vec3 EndPos;    // extended local position
    float Force = 600;      // N s: horizontal knock-back on the fighter's root
    float ForceUP = 500;    // N s: upward knock-back
    std::map<std::string, float> dic;  // fighter object name -> earliest game time of its next hit
    float _clockTime = 0;   // s left in the phase

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void StepForward(float dt);
};

}  // namespace knockabout
