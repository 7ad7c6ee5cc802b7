#pragma once
#include <nlohmann/json.hpp>

namespace knockabout {

class FighterBase;

// The power meter that keeps a fighter on its feet: hits drain it, an empty meter makes the
// fighter weak and then lie down until a countdown has run; it also counts the struggle of a
// carried fighter. A plain member of the fighter hub.
class BalanceComponent {
public:
    float Power = 0;                   // current power, 0 to TotalPower
    float power_HP_coefficient = 0.2f;  // power added per point of health at set-up
    int TotalPower = 50;               // maximum power; raised at set-up
    float ResumeTime = 0;              // seconds left on the get-up countdown; 0 or less: none runs
    float ResumeConfigTime = 3;        // length of a full get-up countdown, seconds
    float GetUpTime = 1.5f;            // seconds at the countdown's end in which a lying fighter gets up
    float LieDownTime = 0;             // seconds left before a weak fighter lies down
    float LieDownTotalTime = 0.5f;     // length of the weak phase, seconds
    float StruggleForce = 0;           // struggle built up while carried
    float StruggleForcePerTime = 20;   // struggle added per stick release
    float StruggleMaxForce = 100;      // struggle needed to break free
    double NoGrabUntil = 0;            // game time before which nobody may grab the fighter

    void Init(FighterBase* ctrl);
    void Init(int total);
    void OnUpdate() {}
    // Drains power by a hit; an emptied meter makes the fighter weak.
    void Calcutate(float power);
    // Counts the weak phase down by the frame time; at its end the fighter lies down.
    void Weak2UnBalance();
    // Starts the get-up countdown unless one runs.
    void Resume();
    // Advances the get-up countdown; at its end refills the power and stands the fighter up.
    void FastResume(float seconds);
    // Takes `seconds` off the countdown's lying part, none off the get-up at its end: a release of
    // the stick while lying hurries the countdown, and cutting into the get-up snapped him up.
    void Hurry(float seconds);
    // The countdown is in its last GetUpTime seconds.
    bool InGetUp() const { return ResumeTime > 0 && ResumeTime <= GetUpTime; }
    // One regeneration step: a tenth of the maximum, up to the maximum.
    void AutoResumePower();
    void AddStruggleForce();
    bool CanStruggle() const;
    // Nobody may grab this fighter for `seconds` of game time (he has just been thrown: 8 of 29
    // thrown fighters were grabbed straight back where they landed).
    void KeepFromGrabs(float seconds);
    bool CanBeGrabbed() const;

    // The tunable values and the meter as the automation driver shows them; Patch sets the
    // members present in `j` and leaves the rest.
    nlohmann::json ToJson() const;
    void Patch(const nlohmann::json& j);

private:
    FighterBase* _ctrl = nullptr;
};

}  // namespace knockabout
