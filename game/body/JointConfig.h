#pragma once
#include <string>
#include <vector>

namespace knockabout {

// Game-wide tuning of the body, the locomotion and the drains, from the built-in resource
// "JointConfig" (fields by name; missing ones keep the defaults below).
struct JointConfig {
    float StepDuration = 0.2f;                       // s: one step of the walking cycle
    // Leg swing factor of the walking cycle. At 1.7 a swing flexed the hip past 110 degrees and lifted
    // the foot half a metre: a foot was down for 58 % of a run and turns bounded the body 0.76 m up.
    float StepHeight = 0.85f;
    float FeetMountForce = 25;                       // N: downward push on the feet while standing and walking
    // N: the same push on a fighter running on the ground on his own drives, which keeps a foot
    // down through a run (at 25 the feet skipped over the floor at run speed).
    float PlantedFeetMountForce = 400;
    float PunchForce = 50;                           // N s: punch and heavy-punch impulses
    float DecreaseHpInterval = 0.05f;                // s: health drain tick while lying down or swimming
    float DecreaseHpTotalSecs = 5;                   // s: a full health drain takes this long
    float DecreasePowerInterval_Climb = 0.05f;       // s: power drain tick while climbing
    float DecreasePowerPerTime_ClimbPercent = 0.02f; // fraction of maximum power per climbing tick
    float ResumePowerInveral = 0.05f;                // s: power recovery tick on land
    float ResumePowerPerTime = 0.1f;                 // fraction of maximum power regained per tick
    float DelayResumePowerTime = 1;                  // s: wait before power recovery begins
    // Power a headbutt needs above UsePowerMin; 30 lets a fighter at full power (70) headbutt.
    float PowerCast_HeadAtk = 30;
    float UsePowerMin = 10;                          // margin of the headbutt power test
    float WaterFaceY = -11.67749f;                   // m: water surface when a scene sets none
    float FastRunReadyTime = 6;                      // s of running before an AI fighter sprints
    // Addresses of the AI behaviour trees, entry AILevel - 1 for each AI level.
    std::vector<std::string> Behaviors;

    // Reads the resource; a missing or broken file is logged (naming it) and leaves the defaults.
    static JointConfig Load();

    // Whole health points a fighter of `totalHP` loses on this drain tick while lying down or
    // swimming: the designed share of the total per tick, with the fraction that whole points
    // cannot take carried in `carry` to the next tick.
    int DecreaseHp(int totalHP, float& carry) const;
};

// The tuning the fighters read now: the built-in resource until a fight scene publishes its own.
const JointConfig& JointCfg();
// Makes `cfg` the tuning every later JointCfg() reads.
void PublishJointCfg(const JointConfig& cfg);

}  // namespace knockabout
