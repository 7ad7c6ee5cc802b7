/*
 * Runs one JointsComponent on its own object and lets callers, or the registry by method name,
 * pick a drive preset and a facing. Awake has to come first, because the presets hold no strengths
 * until JointComp.Init fills them.
 */
#include "game/body/FighterBody.h"

#include "engine/scene/Registry.h"
#include "game/body/JointsComponentCodec.h"

namespace knockabout {

// Init must precede DeactivateRagdoll, which applies the BalanceOn and PoseOn drives that Init
// computes.
void FighterBody::Awake() {
    JointComp.Init(this);
    JointComp.DeactivateRagdoll();
}

void FighterBody::ActivateRagdoll(const std::string& preset) {
    const JointsComponent& c = JointComp;
    const std::pair<const char*, const JointDrive*> presets[] = {
        {"BalanceOn", &c.BalanceOn},         {"PoseOn", &c.PoseOn},           {"CoreStiffness", &c.CoreStiffness},
        {"ReachStiffness", &c.ReachStiffness}, {"DiveStiffness", &c.DiveStiffness}, {"ClimbStiffness", &c.ClimbStiffness},
        {"DriveOff", &c.DriveOff},           {"LieDownOff", &c.LieDownOff},   {"Die", &c.Die},
        {"Wpon", &c.Wpon}};
    for (const auto& [name, drive] : presets)
        if (preset == name) return JointComp.ActivateRagdoll(*drive);
    Log::Error("FighterBody on ", gameObject()->Path(), ": no drive preset \"", preset, "\"");
}

// Height is dropped, so a purely vertical direction leaves the facing unchanged. Looking along the
// rest facing gives an identity target.
void FighterBody::FaceDirection(const Vec3& direction) {
    Vec3 flat{direction.x, 0, direction.z};
    if (flat.SqrMagnitude() == 0) return;
    JointComp.Root.SetTargetRotation(Quat::Inverse(Quat::LookRotation(flat)) * JointComp.Root.RestRotation());
}

KNOCKABOUT_COMPONENT(FighterBody) {
    r.Field("JointComp", &FighterBody::JointComp)
        .Method("ActivateRagdoll", &FighterBody::ActivateRagdoll)
        .Method("DeactivateRagdoll", &FighterBody::DeactivateRagdoll)
        .Method("FaceDirection", &FighterBody::FaceDirection);
}

}  // namespace knockabout
