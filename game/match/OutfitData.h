#pragma once
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace knockabout {

enum class OutfitType { hat = 0, glasses = 1 };

// The body part an outfit hangs from, in the joint component's order.
enum class OutfitCombinePart {
    Root = 0, Body, Head, UpperArm_R, LowerArm_R, UpperArm_L, LowerArm_L,
    UpperLeg_R, LowerLeg_R, UpperLeg_L, LowerLeg_L, Foot_R, Foot_L, Hand_R, Hand_L
};

// Sits on every outfit template: which outfit it is and how it sits on each fighter model. The
// three placement lists are indexed by the wearing fighter's `playerID`.
class OutfitData : public engine::Component {
public:
    int outfitID = -1;
    OutfitType outfitType = OutfitType::hat;
    OutfitCombinePart combinePart = OutfitCombinePart::Head;
    std::vector<engine::Vec3> localPositions;
    std::vector<engine::Quat> localRotations;
    std::vector<engine::Vec3> localScales;
};

}  // namespace knockabout
