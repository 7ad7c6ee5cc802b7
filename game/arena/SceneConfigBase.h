#pragma once
#include <cstdint>
#include <memory>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "game/core/EventNotifyBase.h"

namespace knockabout {

// The arena's configuration, on the fight scene's game-mode manager object: answers the AI's questions
// about places in the arena. Arenas with special rules derive from it.
class SceneConfigBase : public engine::Component {
public:
    void Start() override;

    virtual engine::Vec3 GetSafePoint(engine::Vec3 pos);
    virtual engine::Vec3 GetNearestPoint(engine::Vec3 pos, bool needPathSearch);
    // A random walkable point 3 to 14 metres from the arena's centre (`pos` is not used).
    virtual engine::Vec3 GetRandomPoint(engine::Vec3 pos, bool usePath);
    virtual engine::Vec3 GetClimbPoints(engine::Vec3 pos, float range, bool usePath);
    // The throw point nearest to `pos`, where a fighter carries the one he holds.
    virtual engine::Vec3 GetDropPoint(engine::Vec3 pos, float range);
    // The walkable point nearest to `pos`; `pos` itself where the scene has no navigation mesh.
    engine::Vec3 GetClosestPoint(engine::Vec3 pos);

protected:
    std::unique_ptr<EventNotifyBase<std::uint16_t>> _notify;
};

}  // namespace knockabout
