/*
 * Shows short texts floating over a transform and reuses their objects. Start fills the pool with
 * hidden copies; Spawn takes a hidden one, or a fresh copy when none is left, fills it in and
 * shows it. Being inactive is what marks a copy as free, so nothing has to be handed back.
 */
#include "game/ui/PoppingTextManager.h"

#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "game/ui/PoppingText.h"

namespace knockabout {

KNOCKABOUT_COMPONENT(PoppingTextManager) {
    r.Field("textTemplate", &PoppingTextManager::textTemplate)
        .Field("textPool", &PoppingTextManager::textPool);
}

void PoppingTextManager::Start() {
    if (!Instance) Instance = this;
    for (int i = 0; i < kInitialPoolSize; ++i)
        if (GameObject* copy = MakeCopy()) copy->SetActive(false);
}

GameObject* PoppingTextManager::MakeCopy() {
    GameObject* copy = Templates::Instantiate(std::string_view(textTemplate), transform());
    if (copy) textPool.emplace_back(copy);
    return copy;
}

GameObject* PoppingTextManager::GetTextObject() {
    // Entries whose object is gone are passed over. With five copies showing, a sixth request adds
    // a sixth copy, which stays in the pool for reuse.
    for (const auto& pooled : textPool)
        if (pooled && !pooled->activeSelf()) return pooled.Get();
    return MakeCopy();
}

void PoppingTextManager::Spawn(Transform* trans, const std::string& text) {
    GameObject* number = GetTextObject();
    if (!number) return;
    auto* popping = number->GetComponent<PoppingText>();
    if (!popping) {
        Log::Error("Damage number template ", textTemplate, " has no PoppingText");
        return;
    }
    popping->SetText(text);
    popping->followTransform = trans;
    number->SetActive(true);
    popping->Show();
}

}  // namespace knockabout
