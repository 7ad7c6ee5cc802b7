#pragma once
// Template form of a fighter's body record. A part is either one object path (its transform,
// joint, body and collider are all found there) or {"trans", "Joint", "Rigid", "Col"} paths; the
// other fields are the names of JointsComponent.
#include "engine/scene/Registry.h"
#include "game/body/JointsComponent.h"

namespace engine {

template <>
struct FieldCodec<knockabout::JointEntity> {
    static json Get(const knockabout::JointEntity& e);
    static void Set(knockabout::JointEntity& e, const json& j, const FieldContext& ctx);
};

template <>
struct FieldCodec<knockabout::JointsComponent> {
    static json Get(const knockabout::JointsComponent& c);
    static void Set(knockabout::JointsComponent& c, const json& j, const FieldContext& ctx);
};

}  // namespace engine
