/*
 * Paints the body parts once, on Awake, by looking each part up by name and writing one of five
 * colours to its renderer's material. The name table covers two naming schemes, so one component
 * serves both kinds of body. The colours are plain registered fields; nothing here applies them
 * again after Awake.
 */
#include "game/body/FighterLook.h"

#include <string_view>

#include "engine/math/MathJson.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"

namespace knockabout {

void FighterLook::Awake() {
    // The fighters' fifteen-part body and the standalone ragdolls' thirteen-part one share the look.
    const std::pair<std::string_view, const Color*> parts[] = {
        {"Vek_Root", &pantsColor},      {"Root", &pantsColor},          {"Body", &shirtColor},
        {"Head", &skinColor},           {"UpperArm_R", &shirtColor},    {"UpperRightArm", &shirtColor},
        {"UpperArm_L", &shirtColor},    {"UpperLeftArm", &shirtColor},  {"LowerArm_R", &skinColor},
        {"LowerRightArm", &skinColor},  {"LowerArm_L", &skinColor},     {"LowerLeftArm", &skinColor},
        {"Hand_R", &gloveColor},        {"RightHand", &gloveColor},     {"Hand_L", &gloveColor},
        {"LeftHand", &gloveColor},      {"UpperLeg_R", &pantsColor},    {"UpperRightLeg", &pantsColor},
        {"UpperLeg_L", &pantsColor},    {"UpperLeftLeg", &pantsColor},  {"LowerLeg_R", &pantsColor},
        {"LowerRightLeg", &pantsColor}, {"LowerLeg_L", &pantsColor},    {"LowerLeftLeg", &pantsColor},
        {"Foot_R", &shoeColor},         {"RightFoot", &shoeColor},      {"Foot_L", &shoeColor},
        {"LeftFoot", &shoeColor}};
    // Many of these lookups are expected to find nothing, since a body uses one naming or the
    // other. A missing part or a part without a MeshRenderer is skipped silently, so a misspelt
    // name shows up only as an unpainted part.
    for (const auto& [name, color] : parts)
        if (Transform* part = transform()->Find(name))
            if (auto* renderer = part->gameObject()->GetComponent<MeshRenderer>()) renderer->material().color = *color;
}

KNOCKABOUT_COMPONENT(FighterLook) {
    r.Field("skinColor", &FighterLook::skinColor)
        .Field("shirtColor", &FighterLook::shirtColor)
        .Field("pantsColor", &FighterLook::pantsColor)
        .Field("gloveColor", &FighterLook::gloveColor)
        .Field("shoeColor", &FighterLook::shoeColor);
}

}  // namespace knockabout
