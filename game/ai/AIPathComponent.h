#pragma once
#include <functional>

#include "engine/nav/NavAgent.h"
#include "game/core/Common.h"

namespace knockabout {

class PlayerCtrl;

// Takes an AI fighter somewhere: straight at a point (simple move) or along a path over the
// arena's navigation mesh. Either way it steers the fighter's own body (root velocity and the
// root joint's facing) instead of moving the transform, and reports arrival once.
class AIPathComponent : public engine::NavAgent {
public:
    std::function<void()> _reachEvent;  // called once on arrival, then cleared
    PlayerCtrl* _ctrl = nullptr;
    Vec3 Direction;           // last steering direction; y is the slope term
    bool SimpleMove = false;  // steer straight at the destination instead of following a path

    void Init(PlayerCtrl& ctrl);
    // `stopDis`: horizontal distance that counts as arrived, metres.
    void SetDestination(bool needPathSearch, Vec3 position, float stopDis, std::function<void()> callBack);
    void SetDesination_UnSearch(Vec3 position);
    // Ends simple movement; path following goes on.
    void Stop() { SimpleMove = false; }
    // Neither simple movement nor path following: the fighter stands where it is.
    void Hold() {
        SimpleMove = false;
        isStopped = true;
    }
    // Turns the fighter a step towards `p` (as steering does), without moving it.
    void FaceTowards(Vec3 p);

    void Update() override;
    void FixedUpdate() override;

protected:
    void FinalizeMovement(const Vec3& nextPosition) override;
    void OnTargetReached() override;

private:
    float MoveSpeed() const;
    void GoToNextPoint(Vec3 p);
    // The root joint's target rotation a step towards looking along `direction`.
    void Turn(Vec3 direction);

    void Reached();
};

}  // namespace knockabout
