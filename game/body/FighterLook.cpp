#include "game/body/FighterLook.h"

#include <string_view>

#include "engine/math/MathJson.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"

namespace knockabout {

void FighterLook::Awake() {
    const std::pair<std::string_view, const Color*> parts[] = {
        {"Vek_Root", &pantsColor},   {"Body", &shirtColor},       {"Head", &skinColor},        {"UpperArm_R", &shirtColor},
        {"UpperArm_L", &shirtColor}, {"LowerArm_R", &skinColor},  {"LowerArm_L", &skinColor},  {"Hand_R", &gloveColor},
        {"Hand_L", &gloveColor},     {"UpperLeg_R", &pantsColor}, {"UpperLeg_L", &pantsColor}, {"LowerLeg_R", &pantsColor},
        {"LowerLeg_L", &pantsColor}, {"Foot_R", &shoeColor},      {"Foot_L", &shoeColor}};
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
