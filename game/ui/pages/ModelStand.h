#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/core/Common.h"

namespace knockabout {

class PlayerCtrl;

// The fighter on show on a page (the main page, the results page): put it on the page's
// "model_continer/model" rectangle. The fighter stands, inert, on a turntable far away from any
// arena, filmed by a camera of its own that draws over the page into the rectangle. Inert means
// that no state, layer, input, AI or physics of the fighter ever runs: its components other than
// its look and meshes are switched off before it first starts.
class ModelStand : public Component {
public:
    // Where the turntables stand: far beyond every arena camera's far plane.
    static constexpr float kStandHeight = 5000;
    float turnSpeed = 25;   // degrees per second, on unscaled time
    float cameraDistance = 6.5f;  // metres from the fighter's feet
    float cameraHeight = 1.0f;    // metres above the fighter's feet

    // Replaces the fighter on show, holding weapon `weaponId` (table ids; 0 or less: none); a
    // rebuild still waiting for its load is dropped.
    void Show(int playerId, int outfitId, int weaponId);
    void Clear();
    // The fighter on show, once loaded.
    PlayerCtrl* Fighter() const;
    // Counts the rebuilds begun, so that a late load can tell it has been overtaken.
    int builds() const { return build_; }
    // Whether the stand's camera draws: no page on a higher layer covers the stand.
    bool Filmed() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Routine EquipLater(int build, int weaponId);
    void FollowRectangle();

    Ref<GameObject> turntable_;
    Ref<GameObject> fighter_;
    int build_ = 0;
};

}  // namespace knockabout
