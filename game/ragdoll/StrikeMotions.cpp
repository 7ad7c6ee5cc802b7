/*
 * Plays punches as timed pairs of wind-up and strike, alternating right and left for as long as
 * attacks keep coming, and starts a flying kick. An attack is latched in _punchCount by
 * CheckTrigger, DoMotion starts the Combo routine if none is running, and Combo consumes later
 * attacks itself. The poses are written to the controller's joint targets, while the force comes
 * from impulses on the hand and torso. The kick has no trigger step and reads its input directly.
 */
#include "game/ragdoll/StrikeMotions.h"

#include "game/input/InputManager.h"
#include "game/ragdoll/VekController.h"

namespace knockabout {
namespace {

constexpr float kWindUpTime = 0.13f;  // s
constexpr float kStrikeTime = 0.05f;  // s
constexpr float kSettleTime = 0.1f;   // s before the pose resets

struct PunchPose {
    Quat body, upperArm, lowerArm;
};
// The torso's y goes from -0.15 in the wind-up to 0.15 in the strike, so the body swings through
// with the arm; the left pair has these signs reversed.
constexpr PunchPose kRightPosition{{0.04f, -0.15f, 0, 1}, {0, 0, 0.4227488f, 0.9062469f}, {0.907187f, 0, 0, 0.4207282f}};
constexpr PunchPose kRightStrike{{0.04f, 0.15f, 0, 1},
                                 {0.7672672f, -0.160669f, -0.1745417f, 0.5958371f},
                                 {0.07668662f, 0, 0, 0.9970555f}};
constexpr PunchPose kLeftPosition{{0.04f, 0.15f, 0, 1}, {0, 0, -0.3945083f, 0.9188925f}, {-0.8372025f, 0, 0, 0.5468929f}};
constexpr PunchPose kLeftStrike{{0.04f, -0.15f, 0, 1},
                                {-0.7276783f, -0.2225495f, 0.2428669f, 0.6016409f},
                                {-0.06824922f, 0, 0, 0.9976682f}};
constexpr Quat kFlyingPose{0.5f, -0.5f, 0.5f, 0.5f};

}  // namespace

VekController& OneMotionPunch::Vek() const { return *manager->_controller; }

void OneMotionPunch::CheckTrigger() {
    // This is a flag more than a count: several attacks during one punch queue a single follow-up.
    if (InputManager::Instance()->_attack) _punchCount = 1;
}

void OneMotionPunch::DoMotion() {
    // While a combo runs the request stays in _punchCount for Combo to find; a second routine
    // would fight over the same joints.
    if (_punchCount <= 0 || _punching) return;
    _punching = true;
    Vek().StartRoutine(Combo());
}

engine::Routine OneMotionPunch::Combo() {
    for (;;) {
        // Cleared at the start of each punch, so a value of 1 at the check afterwards means a new
        // attack came during it. One press gives a right punch of 0.13 + 0.05 = 0.18 s and ends; a
        // press within that time adds the left.
        _punchCount = 0;
        Strike(true, true);
        co_await engine::WaitForSeconds{kWindUpTime};
        Strike(true, false);
        co_await engine::WaitForSeconds{kStrikeTime};
        Vek().punchingRight = false;
        if (_punchCount == 0) break;
        _punchCount = 0;
        Strike(false, true);
        co_await engine::WaitForSeconds{kWindUpTime};
        Strike(false, false);
        co_await engine::WaitForSeconds{kStrikeTime};
        Vek().punchingLeft = false;
        if (_punchCount == 0) break;
    }
    _punching = false;
    co_await engine::WaitForSeconds{kSettleTime};
    Vek().RestPose(true);
}

// The punching side's flag is up from its wind-up to the end of its strike: its arm follows the
// punch on the pose drive meanwhile, and keep-balance leaves the arms alone.
void OneMotionPunch::Strike(bool right, bool windUp) {
    VekController& c = Vek();
    const PunchPose& pose = right ? (windUp ? kRightPosition : kRightStrike) : (windUp ? kLeftPosition : kLeftStrike);
    const JointEntity& upper = right ? c.UpperRightArm : c.UpperLeftArm;
    const JointEntity& lower = right ? c.LowerRightArm : c.LowerLeftArm;
    c.Body.SetTargetRotation(pose.body);
    upper.SetTargetRotation(pose.upperArm);
    lower.SetTargetRotation(pose.lowerArm);
    // The drives are set at the wind-up and still hold for the strike, so Strike has to be called
    // with windUp true first. No force is applied until the strike.
    if (windUp) {
        (right ? c.punchingRight : c.punchingLeft) = true;
        StandaloneRagdoll::Drive(upper, c.PoseOn);
        StandaloneRagdoll::Drive(lower, c.PoseOn);
        return;
    }
    if (!c.Root.trans) return;
    // Hand and torso each get the full impulse: a punchForce of 15 gives 15 N s to both. Without a
    // root transform there is no direction, so the pose changes but nothing is pushed.
    Vec3 push = c.Root.trans->forward() * c.punchForce;
    if (Rigidbody* hand = (right ? c.RightHand : c.LeftHand).Get()) hand->AddForce(push, ForceMode::Impulse);
    if (c.Body.Rigid) c.Body.Rigid->AddForce(push, ForceMode::Impulse);
}

// The air state lives in the manager, so the kick sets it there, where the ground check and the
// walk read it.
void OneMotionKick::DoMotion() {
    if (!InputManager::Instance()->_kick) return;
    VekController& c = *manager->_controller;
    c.jumping = true;
    Extensions::Add(manager->_motionState, MotionState::isJumping);
    // While inAir is set, OneMotionMove::CheckTrigger does not end the walk when the input is
    // released.
    Extensions::Add(manager->_motionState, MotionState::inAir);
    // OneMotionRotation writes this same root target, so whichever of the two runs later decides
    // the pose.
    c.Root.SetTargetRotation(kFlyingPose);
}

}  // namespace knockabout
