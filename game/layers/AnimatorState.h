#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/Common.h"
#include "game/layers/TransitionBase.h"

namespace knockabout {

class AnimatorStateComponent;
class JointsComponent;
class FighterBase;

// A state of one of the two layer machines. It poses its limbs by writing joint targets and
// leaves through the first of its transitions whose condition holds.
class AnimatorState {
public:
    AnimatorState(std::string name, AnimatorStateComponent& animator);
    virtual ~AnimatorState() = default;
    AnimatorState(const AnimatorState&) = delete;
    AnimatorState& operator=(const AnimatorState&) = delete;

    const std::string Name;

    virtual AnimatorLayer animLayer() const = 0;
    // Builds the transitions; every state of the machine exists by then.
    virtual void Init() = 0;
    virtual void Start() {}
    // Every rendered frame: takes the first transition that holds (at most one per frame).
    virtual void Update();
    // Every physics step.
    virtual void FixUpdate() {}
    virtual void End() = 0;

    const std::vector<std::unique_ptr<TransitionBase>>& Transitions() const { return _transitionList; }

protected:
    template <class T>
    void AddTransition(AnimatorState& to) {
        _transitionList.push_back(std::make_unique<T>(*params_, *this, to));
    }

    JointsComponent& _joints;
    AnimatorStateComponent& _animator;
    std::vector<std::unique_ptr<TransitionBase>> _transitionList;
    FighterBase& _ctrl;  // the fighter, which also runs the states' routines

private:
    const AnimatorParam* params_;
};

class UpperLayerState : public AnimatorState {
public:
    using AnimatorState::AnimatorState;
    AnimatorLayer animLayer() const override { return AnimatorLayer::Upper; }
};

class LowerLayerState : public AnimatorState {
public:
    using AnimatorState::AnimatorState;
    AnimatorLayer animLayer() const override { return AnimatorLayer::Lower; }
};

// What the upper and lower machines share: one current state, switched by the transitions.
class LayerStateMachine {
public:
    virtual ~LayerStateMachine() = default;

    AnimatorState* CurState() const { return _curState; }
    // Every state of the machine, in the order they were built.
    const std::vector<AnimatorState*>& States() const { return states_; }
    // Ends the current state, then starts `state`.
    void SetCurState(AnimatorState& state);
    void OnUpdate();
    void OnFixedUpdate();

protected:
    // Runs every state's Init (each builds its transitions), then enters `first`.
    void InitStates(std::vector<AnimatorState*> states, AnimatorState& first);

    AnimatorState* _curState = nullptr;

private:
    std::vector<AnimatorState*> states_;
};

}  // namespace knockabout
