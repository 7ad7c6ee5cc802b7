#pragma once
#include "game/layers/AnimatorParam.h"

namespace knockabout {

class AnimatorState;

// One outgoing edge of a layer state: a condition on the parameters and the state it leads to.
class TransitionBase {
public:
    TransitionBase(const AnimatorParam& param, AnimatorState& from, AnimatorState& to)
        : _param(&param), from_(&from), to_(&to) {}
    virtual ~TransitionBase() = default;

    AnimatorState& From() const { return *from_; }
    AnimatorState& To() const { return *to_; }
    virtual bool CheckCondition() const = 0;

protected:
    const AnimatorParam* _param;

private:
    AnimatorState* from_;
    AnimatorState* to_;
};

}  // namespace knockabout
