/*
 * Keeps a fighter's power meter and moves the fighter between balance states as it empties and
 * refills. Calcutate drains it; at zero the weak phase starts, which Weak2UnBalance counts down to
 * lying. Resume then arms a second countdown, and FastResume runs it, refills the meter and
 * restores a balanced state. No timer advances by itself, so the caller must drive these methods
 * in that order.
 */
#include "game/body/BalanceComponent.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "game/body/FightRules.h"
#include "game/body/FighterBase.h"
#include "game/body/JointConfig.h"

namespace knockabout {
void BalanceComponent::Init(FighterBase* ctrl) {
    _ctrl = ctrl;
    // Adds to TotalPower rather than setting it, so call it once per fighter: 50 with 100 health
    // at 0.2 gives 70.
    TotalPower += static_cast<int>(power_HP_coefficient * ctrl->TotalHP());
    Power = static_cast<float>(TotalPower);
}

void BalanceComponent::Init(int total) {
    TotalPower = total;
    Power = static_cast<float>(total);
}

void BalanceComponent::Calcutate(float power) {
    // An empty meter ignores further hits, so they can't restart the weak phase.
    if (_ctrl->Invinsible() || _ctrl->State == PlayerState::BalanceButBeCatching || Power <= 0) return;
    Power = std::max(0.0f, Power - power);
    if (Power == 0) {
        LieDownTime = LieDownTotalTime;
        _ctrl->SetBalanceState(PlayerState::Weak);
    }
}

void BalanceComponent::Weak2UnBalance() {
    LieDownTime -= engine::Time::DeltaTime();
    if (LieDownTime <= 0) _ctrl->SetBalanceState(PlayerState::LieDown);
}

void BalanceComponent::Resume() {
    if (ResumeTime <= 0) ResumeTime = ResumeConfigTime;
}

void BalanceComponent::FastResume(float seconds) {
    if (ResumeTime > 0) {
        if (!_ctrl->IsRole && FightRules::IsGuide()) return;
        ResumeTime -= seconds;
        _ctrl->Notify().broadcast(FighterEvent::Progress, ResumeConfigTime - ResumeTime, ResumeConfigTime);
    }
    // With no countdown running, control falls through here and restores the fighter at once.
    if (ResumeTime > 0) return;
    Power = static_cast<float>(TotalPower);
    _ctrl->Notify().broadcast(FighterEvent::PowerChanged, _ctrl);
    if (_ctrl->State == PlayerState::BeCatching)
        _ctrl->SetBalanceState(PlayerState::BalanceButBeCatching);
    else
        _ctrl->SetBalanceState(_ctrl->JointComp.InWater() ? PlayerState::SwimBalance : PlayerState::Balance);
}

void BalanceComponent::Hurry(float seconds) {
    // With 2 s left, a GetUpTime of 1.5 and 1 s asked for, 0.5 s is taken.
    if (ResumeTime > GetUpTime) FastResume(std::min(seconds, ResumeTime - GetUpTime));
}

void BalanceComponent::AutoResumePower() {
    if (Power >= TotalPower) return;
    // At a rate of 0.1 and a maximum of 70 a step adds 7, so 66 becomes 73 and is cut to 70.
    Power += static_cast<float>(engine::Mathf::RoundToInt(JointCfg().ResumePowerPerTime * TotalPower));
    Power = engine::Mathf::Clamp(Power, 0.0f, static_cast<float>(TotalPower));
    _ctrl->Notify().broadcast(FighterEvent::PowerChanged, _ctrl);
}

void BalanceComponent::AddStruggleForce() {
    StruggleForce += StruggleForcePerTime;
    _ctrl->Notify().broadcast(FighterEvent::Progress, StruggleForce, StruggleMaxForce);
}

// The comparison is strict: at 20 per release, five reach 100 and the sixth passes the test.
bool BalanceComponent::CanStruggle() const { return _ctrl->IsRole || StruggleForce > StruggleMaxForce; }

void BalanceComponent::KeepFromGrabs(float seconds) { NoGrabUntil = Time::TimeSinceStart() + seconds; }

bool BalanceComponent::CanBeGrabbed() const { return Time::TimeSinceStart() >= NoGrabUntil; }

nlohmann::json BalanceComponent::ToJson() const {
    return {{"Power", Power},
            {"power_HP_coefficient", power_HP_coefficient},
            {"TotalPower", TotalPower},
            {"ResumeTime", ResumeTime},
            {"ResumeConfigTime", ResumeConfigTime},
            {"LieDownTime", LieDownTime},
            {"LieDownTotalTime", LieDownTotalTime},
            {"StruggleForce", StruggleForce},
            {"StruggleForcePerTime", StruggleForcePerTime},
            {"StruggleMaxForce", StruggleMaxForce},
            {"CanStruggle", _ctrl && CanStruggle()}};
}

void BalanceComponent::Patch(const nlohmann::json& j) {
    auto read = [&j](const char* key, auto& member) {
        // Values go in as given, with no clamping and no event; a wrong type throws, after earlier
        // members have changed.
        if (j.contains(key)) member = j.at(key).get<std::decay_t<decltype(member)>>();
    };
    read("Power", Power);
    read("power_HP_coefficient", power_HP_coefficient);
    read("TotalPower", TotalPower);
    read("ResumeTime", ResumeTime);
    read("ResumeConfigTime", ResumeConfigTime);
    read("LieDownTime", LieDownTime);
    read("LieDownTotalTime", LieDownTotalTime);
    read("StruggleForce", StruggleForce);
    read("StruggleForcePerTime", StruggleForcePerTime);
    read("StruggleMaxForce", StruggleMaxForce);
}

}  // namespace knockabout
