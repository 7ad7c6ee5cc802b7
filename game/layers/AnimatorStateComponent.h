#pragma once
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "game/layers/LowerStateMachine.h"
#include "game/layers/UpperStateMachine.h"

namespace knockabout {

// The fighter's two layer machines and the parameters that steer them. Added to the fighter's
// object and driven by its hub, which calls OnUpdate and OnFixedUpdate in its own order.
class AnimatorStateComponent : public engine::Component {
public:
    AnimatorParam Params;
    std::string CurState;    // the upper state's name, copied before the layers update
    std::string LowerState;  // the lower state's name, likewise

    UpperStateMachine& Upper() { return *upper_; }
    LowerStateMachine& Lower() { return *lower_; }
    FighterBase* Ctrl() const { return _ctrl; }

    void Init(FighterBase& ctrl);
    void OnUpdate();
    void OnFixedUpdate();

    void Move(bool b) { Params.Move = b; }
    void FastMove(bool b);
    void Punch(bool b);
    void HeavyPunch(bool b);
    void Catch(bool b);
    void Catching(bool b);
    void Throw(bool b);
    void Struggle(bool b) { Params.Struggle = b; }
    void Swim(bool b);
    void Climb(bool b) { Params.Climb = b; }
    void Climbing(bool b);
    void HeadAtk(bool b) { Params.HeadAtk = b; }
    void KickAtk(bool b) { Params.KickAtk = b; }
    void SingleHandWponIdle(bool b) { Params.SingleHandWpon = b; }
    void SingleHandWponAtk(bool b) { Params.SingleHandWponAtk = b; }
    void SingleHandWponIdle_Finger(bool b) { Params.SingleHandWpon_Finger = b; }
    void SingleHandWponAtk_Finger(bool b) { Params.SingleHandWponAtk_Finger = b; }
    void TwoHandWponIdle(bool b) { Params.TwoHandWpon = b; }
    void TwoHandWponAtk(bool b) { Params.TwoHandWponAtk = b; }
    void RangedWponIdle(bool b) { Params.RangedWpon = b; }
    void RangedWponAtk(bool b) { Params.RangedWponAtk = b; }
    void WponCheckingDmg(bool b) { Params.WponCheckingDmg = b; }

    // Clears the upper-body actions through their setters, so their side effects apply.
    void NoAction();

private:
    void RaiseAttackRequested();

    FighterBase* _ctrl = nullptr;
    std::unique_ptr<UpperStateMachine> upper_;
    std::unique_ptr<LowerStateMachine> lower_;
};

}  // namespace knockabout
