/*
 * Lets a developer grab and move a physics body with the pointer. Awake creates the anchor and its
 * joint only when the flag is on, and Update takes a missing anchor as the sign to do nothing.
 * While the button is held, the first frame that hits a body joins it to the anchor, and later
 * frames move the anchor. Releasing the button detaches the body.
 */
#include "game/ui/DrageTool.h"

#include <cstdlib>
#include <cstring>

#include "engine/input/Input.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace knockabout {

KNOCKABOUT_COMPONENT(DrageTool) {
    r.Field("dragGo", &DrageTool::dragGo)
        .Field("jointedRigid", &DrageTool::jointedRigid)
        .Field("dis", &DrageTool::dis)
        .ReadOnly("developerFlag", +[](DrageTool&) { return DrageTool::DeveloperFlag(); });
}

bool DrageTool::DeveloperFlag() {
    const char* flag = std::getenv("KNOCKABOUT_DEV_TOOLS");
    return flag && std::strcmp(flag, "1") == 0;
}

void DrageTool::Awake() {
    if (!DeveloperFlag()) return;
    GameObject* go = GameObject::Create("drag_go");
    dragGo = go;
    dragRigid = go->AddComponent<Rigidbody>();
    dragRigid->SetIsKinematic(true);
    dragJoint = go->AddComponent<FixedJoint>();
}

void DrageTool::OnDestroy() {
    if (dragGo) World::Current().Destroy(dragGo.Get());
}

void DrageTool::Detach() {
    jointedRigid = nullptr;
    if (dragJoint) dragJoint->SetConnectedBody(nullptr);
}

void DrageTool::Update() {
    if (!dragGo || !dragJoint) return;
    Camera* camera = Camera::main();
    // Losing the main camera ends a drag just as releasing the button does.
    if (!Input::GetMouseButton(0) || !camera) {
        if (jointedRigid || (dragJoint && dragJoint->connectedBody())) Detach();
        return;
    }
    Vec2 pointer = Input::mousePosition();
    Vec3 point;
    if (!jointedRigid) {
        Ray ray = camera->ScreenPointToRay(pointer);
        RaycastHit hit;
        // A miss is tried again each frame while the button is held, so the pointer can slide onto
        // a body and grab it.
        if (!Physics::Raycast(ray.origin, ray.direction, hit, Mathf::Infinity, Physics::kAllLayers) || !hit.rigidbody) return;
        jointedRigid = hit.rigidbody;
        point = hit.point;
        // The anchor is put at the hit point before the body is joined, so the hold starts where
        // the body was grabbed.
        dragRigid->MovePosition(point);
        dragGo->transform()->SetPosition(point);
        dragJoint->SetConnectedBody(jointedRigid.Get());
    } else {
        point = camera->ScreenToWorldPoint({pointer.x, pointer.y, dis});
        Log::Debug("drag to ", point.x, ", ", point.y, ", ", point.z);
        dragRigid->MovePosition(point);
    }
    // Kept for the next frame, where it serves as the depth that turns the pointer into a world
    // point.
    dis = Vec3::Distance(point, transform()->position());
}

}  // namespace knockabout
