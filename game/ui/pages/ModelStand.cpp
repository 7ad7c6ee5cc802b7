#include "game/ui/pages/ModelStand.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/UiTree.h"
#include "game/body/FighterLook.h"
#include "game/match/OutfitManager.h"
#include "game/core/GameLoader.h"
#include "game/core/LayerManager.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITools.h"
#include "game/weapons/WponLogicBase.h"

namespace knockabout {

namespace {

constexpr float kWeaponDelay = 0.01f;  // s: the fighter's hands are in place by then

// Stands apart from each other, so that two pages' stands never film each other.
float NextStandOffset() {
    static int stands = 0;
    return 50.0f * static_cast<float>(stands++ % 64);
}

// Everything but the fighter's look and meshes (or a weapon's meshes) is switched off before it
// first starts, so that no state, input, AI or physics runs; the body keeps the standing pose of
// its template.
void MakeInert(GameObject* fighter) {
    std::vector<GameObject*> tree{fighter};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        Transform* t = tree[i]->transform();
        for (int c = 0; c < t->childCount(); ++c) tree.push_back(t->GetChild(c)->gameObject());
    }
    for (GameObject* o : tree)
        for (const auto& c : o->Components())
            if (!dynamic_cast<MeshRenderer*>(c.get()) && !dynamic_cast<FighterLook*>(c.get())) c->SetEnabled(false);
}

}  // namespace

void ModelStand::Awake() {
    GameObject* table = GameObject::Create("ModelStand");
    table->transform()->SetPosition({NextStandOffset(), kStandHeight, 0});
    GameObject* eye = GameObject::Create("StandCamera", table->transform());
    eye->transform()->SetLocalPosition({0, cameraHeight, -cameraDistance});
    auto* camera = eye->AddComponent<Camera>();
    camera->overUi = true;
    camera->uiAnchor = gameObject();  // what is drawn over the page, an ad too, covers the fighter
    camera->fieldOfView = 30;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 20;
    turntable_ = table;
}

void ModelStand::OnEnable() {
    if (turntable_) turntable_->SetActive(true);
    FollowRectangle();
}

void ModelStand::OnDisable() {
    if (turntable_) turntable_->SetActive(false);
}

void ModelStand::OnDestroy() {
    if (turntable_) World::Current().Destroy(turntable_.Get());
}

void ModelStand::LateUpdate() {
    if (fighter_) {
        Transform* t = fighter_->transform();
        t->SetLocalRotation(Quat::AngleAxis(turnSpeed * Time::UnscaledDeltaTime(), Vec3::Up()) * t->localRotation());
    }
    FollowRectangle();
}

// The camera draws into the stand's rectangle, wherever the page's layout puts it this frame, and
// only while no page on a higher layer covers it.
void ModelStand::FollowRectangle() {
    if (!turntable_ || Screen::Width() <= 0 || Screen::Height() <= 0) return;
    auto* camera = turntable_->GetComponentInChildren<Camera>(true);
    if (!camera) return;
    camera->SetEnabled(UIManager::instance()->TopOpenLayer() <= UIManager::LayerOf(transform()));
    ui::Rect r = ui::ScreenRectOf(transform());
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    camera->viewportX = r.x / w;
    camera->viewportY = r.y / h;
    camera->viewportWidth = r.width / w;
    camera->viewportHeight = r.height / h;
}

void ModelStand::Clear() {
    ++build_;
    if (fighter_) World::Current().DestroyImmediate(fighter_.Get());
    fighter_.Reset();
}

bool ModelStand::Filmed() const {
    auto* camera = turntable_ ? turntable_->GetComponentInChildren<Camera>(true) : nullptr;
    return camera && camera->enabled() && turntable_->activeInHierarchy();
}

PlayerCtrl* ModelStand::Fighter() const { return fighter_ ? fighter_->GetComponent<PlayerCtrl>() : nullptr; }

void ModelStand::Show(int playerId, int outfitId, int weaponId) {
    Clear();
    int build = build_;
    Ref<ModelStand> self(this);
    GameLoader::Instance().LoadPlayer(playerId)->Then([self, build, playerId, outfitId, weaponId](const GameLoader::InstanceOp& load) {
        GameObject* fighter = load.Result().Get();
        if (!fighter) return;
        ModelStand* stand = self.Get();
        if (!stand || stand->build_ != build || !stand->turntable_) {
            // Overtaken by a later rebuild, or the page went: this fighter never shows.
            World::Current().DestroyImmediate(fighter);
            return;
        }
        fighter->SetActive(false);
        fighter->name = "StandFighter";
        MakeInert(fighter);
        if (auto* ctrl = fighter->GetComponent<PlayerCtrl>()) {
            ctrl->IsRole = true;
            ctrl->playerDataID = playerId;
        }
        Transform* t = fighter->transform();
        t->SetParent(stand->turntable_->transform(), false);
        t->SetLocalScale(Vec3::One());
        t->SetLocalPosition(Vec3::Zero());
        t->SetLocalRotation(Quat::Euler(0, 180, 0));  // facing the camera
        UITools::SetLayer(fighter, LayerManager::UI);
        fighter->SetActive(true);
        stand->fighter_ = fighter;
        if (PlayerCtrl* ctrl = stand->Fighter()) OutfitManager::Instance()->WearOutfit(outfitId, ctrl, false);
        if (weaponId > 0) stand->StartRoutine(stand->EquipLater(build, weaponId));
    });
}

// The weapon goes into the fighter's grip a moment after he stands on the turntable; inert like
// him, it only shows.
Routine ModelStand::EquipLater(int build, int weaponId) {
    co_await WaitForSeconds{kWeaponDelay};
    if (build != build_) co_return;
    auto load = GameLoader::Instance().LoadWeapon(weaponId);
    co_await load;
    PlayerCtrl* ctrl = Fighter();
    if (build != build_ || !ctrl || !load->Result()) co_return;
    GameObject* weapon = load->Result()->Instantiate();
    auto* logic = weapon ? weapon->GetComponent<WponLogicBase>() : nullptr;
    if (!logic) {
        Log::Error("model stand: weapon ", weaponId, " is not a weapon; the fighter shows unarmed");
        if (weapon) World::Current().DestroyImmediate(weapon);
        co_return;
    }
    MakeInert(weapon);
    logic->ShowInGripOf(*ctrl);
    UITools::SetLayer(weapon, LayerManager::UI);
}

KNOCKABOUT_COMPONENT(ModelStand) {
    r.Field("turnSpeed", &ModelStand::turnSpeed)
        .Field("cameraDistance", &ModelStand::cameraDistance)
        .Field("cameraHeight", &ModelStand::cameraHeight)
        .Method("Show", &ModelStand::Show)
        .Method("Clear", &ModelStand::Clear)
        .Method("builds", &ModelStand::builds)
        .Method("Filmed", &ModelStand::Filmed);
}

}  // namespace knockabout
