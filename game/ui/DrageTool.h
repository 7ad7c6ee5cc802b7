#pragma once
#include "engine/scene/Component.h"
#include "game/core/Common.h"

namespace engine {
class FixedJoint;
class Rigidbody;
}  // namespace engine

namespace knockabout {

// Developer aid: drag physics bodies with the pointer. A kinematic anchor "drag_go" follows the
// pointer and holds the grabbed body with a fixed joint. It stays in release builds but only
// acts when the developer flag is on (environment variable KNOCKABOUT_DEV_TOOLS=1).
class DrageTool : public Component {
public:
    Ref<GameObject> dragGo;
    Ref<Rigidbody> dragRigid;
    Ref<FixedJoint> dragJoint;
    Ref<Rigidbody> jointedRigid;  // the body being dragged
    float dis = 0;                // metres from the tool to the dragged point

    static bool DeveloperFlag();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Detach();
};

}  // namespace knockabout
