/*
 * Gives the roster's fighters floating bars that show their health, with a second fill that lags
 * behind a loss. LateUpdate first makes the missing bars by cloning the overlay's first child,
 * then places and fills them one by one. Between the constructor and the destructor the object
 * listens to EventCenter, whose events scale a bar away or back in. The fighter stored in hpData
 * links an event to its bar.
 */
#include "game/body/PlayerHP.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "game/body/FighterBase.h"
#include "game/body/FighterRoster.h"
#include "game/core/EventCenter.h"

namespace knockabout {
namespace {

constexpr int kTrailFill = 1, kHealthFill = 2, kNameShadow = 3, kName = 4;
constexpr Color kPlayerNameColour{0.95f, 0.95f, 0.27f, 1};
constexpr int kNameFontSize = 40;
constexpr float kShowHideSeconds = 0.3f;

// Gives null when the bar has too few children or the child lacks a T. The callers then skip that
// part, so a bar may do without it.
template <class T>
T* PartOf(Transform* bar, int index) {
    Transform* child = index < bar->childCount() ? bar->GetChild(index) : nullptr;
    return child ? child->gameObject()->GetComponent<T>() : nullptr;
}

void SetFill(Transform* bar, int index, float amount) {
    if (auto* image = PartOf<ui::Image>(bar, index)) image->fillAmount = amount;
}

// Adding and removing a listener both build it here, so that the two name the same object and
// method.
CallBack<FighterBase*> OutCallback(PlayerHP* bars) { return CallBack<FighterBase*>(bars, &PlayerHP::HideHPBar); }
CallBack<FighterBase*> RevivedCallback(PlayerHP* bars) { return CallBack<FighterBase*>(bars, &PlayerHP::ShowHPBar); }

}  // namespace

// The fighters say when they leave the field and come back; a fighter without a bar here is
// another scene's and changes nothing.
PlayerHP::PlayerHP() {
    EventCenter::AddListener(CustomEventType::OnFighterOut, OutCallback(this));
    EventCenter::AddListener(CustomEventType::OnFighterRevived, RevivedCallback(this));
}

PlayerHP::~PlayerHP() {
    EventCenter::RemoveListener(CustomEventType::OnFighterOut, OutCallback(this));
    EventCenter::RemoveListener(CustomEventType::OnFighterRevived, RevivedCallback(this));
}

PlayerHP* PlayerHP::InScene() {
    GameObject* overlay = GameObject::Find("PlayersHP");
    return overlay ? overlay->GetComponent<PlayerHP>() : nullptr;
}

// Also null when the entry exists but its bar's transform is gone, so callers need just one check.
PlayerHP::HPData* PlayerHP::BarOf(const FighterBase* ctrl) {
    auto it = std::find_if(hpData.begin(), hpData.end(), [&](const HPData& d) { return d.linkedCtrl == ctrl; });
    return it == hpData.end() || !it->HPTransform ? nullptr : &*it;
}

void PlayerHP::ShowHPBar(FighterBase* ctrl) {
    HPData* bar = BarOf(ctrl);
    if (!bar) return;
    // Zero comes first so that the tween grows the bar from nothing, whatever scale it had before.
    bar->HPTransform->SetLocalScale(Vec3::Zero());
    TransformTweens::Scale(bar->HPTransform.Get(), 1, kShowHideSeconds)->SetEase(Ease::OutBack);
    bar->HPEffectsFillAmount = 1;
    bar->freezeTime = hpEffectFreezeTime;
}

void PlayerHP::HideHPBar(FighterBase* ctrl) {
    HPData* bar = BarOf(ctrl);
    if (!bar) return;
    TransformTweens::Scale(bar->HPTransform.Get(), 0, kShowHideSeconds)->SetEase(Ease::InBack);
}

void PlayerHP::LateUpdate() {
    CreateBars();
    for (HPData& bar : hpData) {
        Follow(bar);
        // The player's own label is drawn over the others'.
        if (FighterBase* f = bar.linkedCtrl.Get(); f && f->IsRole && bar.HPTransform) bar.HPTransform->SetAsLastSibling();
    }
}

// Tops the bars up to the size of the roster, each pass taking the first fighter who has none:
// with three fighters and two bars it runs once. When no such fighter is found it returns, since
// the count could not grow and the loop would not end; the next frame tries again.
void PlayerHP::CreateBars() {
    FighterRoster* roster = FighterRoster::Current();
    if (!roster || transform()->childCount() == 0) return;
    const std::size_t count = roster->Fighters().size();
    // Child 0 has to stay the template, because later bars are cloned from it too.
    Transform* original = transform()->GetChild(0);
    while (allPlayerctrl.size() < count) {
        FighterBase* fighter = nullptr;
        for (std::size_t i = 0; i < count && !fighter; ++i) {
            FighterBase* f = roster->FighterAt(i);
            if (f && std::find(allPlayerctrl.begin(), allPlayerctrl.end(), f) == allPlayerctrl.end()) fighter = f;
        }
        if (!fighter) return;
        GameObject* copy = Templates::Clone(original->gameObject(), transform());
        copy->SetActive(true);
        Transform* bar = copy->transform();
        SetFill(bar, kTrailFill, 1);
        SetFill(bar, kHealthFill, 1);
        for (int index : {kNameShadow, kName}) {
            if (auto* text = PartOf<ui::Text>(bar, index)) {
                text->text = fighter->playerName;
                text->fontSize = kNameFontSize;
            }
        }
        if (auto* name = PartOf<ui::Text>(bar, kName); name && fighter->IsRole) name->color = kPlayerNameColour;
        // Both lists grow together to keep their order the same. The entry in allPlayerctrl is
        // what stops a second bar for this fighter.
        allPlayerctrl.push_back(fighter);
        hpData.push_back({fighter, bar, 1, hpEffectFreezeTime, {}});
    }
}

void PlayerHP::Follow(HPData& bar) {
    Transform* t = bar.HPTransform.Get();
    if (!t) return;
    FighterBase* fighter = bar.linkedCtrl.Get();
    if (!fighter) {
        // The fighter is gone: his bar is switched off, but its entry stays in hpData.
        t->gameObject()->SetActive(false);
        return;
    }
    Camera* camera = Camera::main();
    if (!bar.rect) bar.rect = t->gameObject()->GetComponent<ui::RectTransform>();
    ui::RectTransform* rect = bar.rect.Get();
    if (camera && rect && fighter->Trans) {
        // An enlarged fighter carries his bar as high above his head as a normal one does.
        Vec3 screen = camera->WorldToScreenPoint(fighter->Trans->position() + deltaVector3 * fighter->Trans->lossyScale().y);
        Vec2 local = ui::ScreenToLocal(transform(), {screen.x, screen.y});
        // anchoredPosition counts from the anchor reference, not from the parent's origin. The
        // pivot's present place minus the present anchoredPosition gives that reference: with the
        // pivot at 120 and anchoredPosition 20 it is 100, so a target of 150 sets 50.
        Vec2 anchorRef = rect->Layout().PivotIn(ui::RectOf(transform())) - rect->anchoredPosition();
        rect->SetAnchoredPosition(local - anchorRef);
    }
    // Divided as floats, 30 of 120 gives 0.25. A total of 0 or less counts as an empty bar, which
    // avoids dividing by zero.
    float health = fighter->TotalHP() > 0 ? static_cast<float>(fighter->HP()) / fighter->TotalHP() : 0;
    SetFill(t, kHealthFill, health);
    // After a loss the trailing fill waits out freezeTime, then drains, but not below the health.
    // With the default values a drop from 1 to 0.7 waits 0.4 s and drains for 0.3 s. A further hit
    // during the drain does not start a new wait, as the branch below refills freezeTime once the
    // fill has caught up.
    if (bar.HPEffectsFillAmount > health) {
        if (bar.freezeTime > 0)
            bar.freezeTime -= Time::DeltaTime();
        else
            bar.HPEffectsFillAmount = std::max(health, bar.HPEffectsFillAmount - hpEffectSpeed * Time::DeltaTime());
    } else {
        bar.HPEffectsFillAmount = health;
        bar.freezeTime = hpEffectFreezeTime;
    }
    bar.HPEffectsFillAmount = std::min(bar.HPEffectsFillAmount, 1.0f);
    SetFill(t, kTrailFill, bar.HPEffectsFillAmount);
}

KNOCKABOUT_COMPONENT(PlayerHP) {
    r.Field("allPlayerctrl", &PlayerHP::allPlayerctrl)
        .Field("deltaVector3", &PlayerHP::deltaVector3)
        .Field("hpEffectSpeed", &PlayerHP::hpEffectSpeed)
        .Field("hpEffectFreezeTime", &PlayerHP::hpEffectFreezeTime);
}

}  // namespace knockabout
