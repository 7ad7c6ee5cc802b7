#pragma once
#include "engine/scene/Component.h"

namespace engine {

// Advances downloads and asynchronous loads once per frame, on a persistent object named
// "AssetService" that is created by the first download or load of a world.
class AssetService : public Component {
public:
    // The loads still under way end with it.
    ~AssetService() override;
    static void EnsureRunning();
    // What one frame does; tests without a frame loop call it themselves.
    static void Tick();

    void Update() override { Tick(); }
};

}  // namespace engine
