/*
 * Loads outfit templates and hangs their instances on a fighter's joints, placed by the lists in
 * OutfitData. WearOutfit checks the id and starts WearRoutine, which waits for the load and then
 * follows one of two paths. In a fight, outfits are recorded per fighter in playerOutfitContainer,
 * where a new one replaces another of the same type; on a menu stand, the single wearingOutfit is
 * replaced whatever its type. Init should run once the fight's fighters are in PlayerManager's
 * list.
 */
#include "game/match/OutfitManager.h"

#include "engine/math/MathJson.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "game/core/GameLoader.h"
#include "game/core/Outfit_DataMgr.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/match/PlayerManager.h"
#include "game/ui/UITools.h"

namespace knockabout {

namespace {

// The array must keep the order of OutfitCombinePart, since the enum value is the index: Head is 2
// and yields j.Head. The value comes from template data, so one outside the array gives null
// instead of a bad read.
Transform* PartTransform(PlayerCtrl& ctrl, OutfitCombinePart part) {
    JointsComponent& j = ctrl.JointComp;
    JointEntity* parts[] = {&j.Root,       &j.Body,       &j.Head,       &j.UpperArm_R, &j.LowerArm_R,
                            &j.UpperArm_L, &j.LowerArm_L, &j.UpperLeg_R, &j.LowerLeg_R, &j.UpperLeg_L,
                            &j.LowerLeg_L, &j.Foot_R,     &j.Foot_L,     &j.Hand_R,     &j.Hand_L};
    int i = static_cast<int>(part);
    if (i < 0 || i >= static_cast<int>(std::size(parts))) return nullptr;
    return parts[i]->trans.Get();
}

}  // namespace

void OutfitManager::Init() {
    playerOutfitContainer.clear();
    // The bare index expression in the loop is what creates each fighter's empty container.
    if (PlayerManager* players = PlayerManager::Instance())
        for (const Ref<PlayerCtrl>& ctrl : players->PlayerList) playerOutfitContainer[ctrl];
}

void OutfitManager::WearOutfit(int outfitID, PlayerCtrl* playerCtrl, bool isInGameScene) {
    // An id unknown to the table stops here, before a load is started.
    if (!playerCtrl || !Outfit_DataMgr::instance().GetDataById(outfitID)) return;
    StartRoutine(WearRoutine(outfitID, playerCtrl, isInGameScene));
}

// The fighter is taken as a Ref because it must be tested again after the load; a raw pointer
// could dangle by then.
Routine OutfitManager::WearRoutine(int outfitID, Ref<PlayerCtrl> playerCtrl, bool isInGameScene) {
    auto load = GameLoader::Instance().LoadOutfits(outfitID);
    co_await load;
    const auto& asset = load->Result();
    if (!asset || !playerCtrl) co_return;
    GameObject* outfit = asset->Instantiate();
    auto* data = outfit->GetComponent<OutfitData>();
    if (!data) {
        Log::Error("outfit ", outfitID, ": the template has no OutfitData");
        World::Current().Destroy(outfit);
        co_return;
    }
    if (isInGameScene) {
        outfitContainer& worn = playerOutfitContainer[playerCtrl];
        // Tested after the load, since requests can overlap: if outfit 4 is asked for twice, the
        // first to finish is recorded and the second destroys its own copy here.
        if (IsWearingOutfit(outfitID, worn)) {
            World::Current().Destroy(outfit);
            co_return;
        }
        // A new hat removes the old hat but leaves the glasses on.
        int sameType = WearingOutfitInSameTypeID(data->outfitType, worn);
        if (sameType >= 0) UnwearOutfit(sameType, playerCtrl.Get());
    } else {
        if (GameObject* old = wearingOutfit.Get()) World::Current().Destroy(old);
        wearingOutfit = outfit;
        // Puts the outfit on the model's layer, so that whatever selects by layer treats the two
        // alike.
        UITools::SetLayer(outfit, playerCtrl->gameObject()->layer);
    }
    Transform* part = PartTransform(*playerCtrl, data->combinePart);
    if (!part) {
        Log::Error("outfit ", outfitID, ": the fighter has no body part ", static_cast<int>(data->combinePart));
        World::Current().Destroy(outfit);
        co_return;
    }
    // Parented before placing, because the local values set below are relative to the body part.
    outfit->transform()->SetParent(part, true);
    // A negative playerID turns into a huge unsigned index, so the size tests below reject it as
    // well.
    auto index = static_cast<std::size_t>(playerCtrl->playerID);
    if (index >= data->localPositions.size() || index >= data->localRotations.size() ||
        index >= data->localScales.size()) {
        Log::Error("outfit ", outfitID, ": no placement for fighter model ", playerCtrl->playerID);
        World::Current().Destroy(outfit);
        co_return;
    }
    outfit->transform()->SetLocalPosition(data->localPositions[index]);
    outfit->transform()->SetLocalRotation(data->localRotations[index]);
    outfit->transform()->SetLocalScale(data->localScales[index]);
    // Recorded only after placement has succeeded, so a rejected outfit leaves no entry behind.
    if (isInGameScene) playerOutfitContainer[playerCtrl].outfitWore[outfitID] = outfit;
}

// Entries whose object is gone are skipped. The result -1 means no match, which is why the caller
// tests for zero or more.
int OutfitManager::WearingOutfitInSameTypeID(OutfitType type, const outfitContainer& container) {
    for (const auto& [id, outfit] : container.outfitWore)
        if (GameObject* o = outfit.Get())
            if (auto* data = o->GetComponent<OutfitData>(); data && data->outfitType == type) return id;
    return -1;
}

bool OutfitManager::IsWearingOutfit(int outfitID, const outfitContainer& container) {
    return container.outfitWore.count(outfitID) != 0;
}

// Uses find throughout, so asking about an unknown fighter or outfit changes nothing and creates
// no container.
void OutfitManager::UnwearOutfit(int outfitID, PlayerCtrl* playerCtrl) {
    auto it = playerOutfitContainer.find(playerCtrl);
    if (it == playerOutfitContainer.end()) return;
    auto worn = it->second.outfitWore.find(outfitID);
    if (worn == it->second.outfitWore.end()) return;
    if (GameObject* o = worn->second.Get()) World::Current().Destroy(o);
    it->second.outfitWore.erase(worn);
}

// Forgets the records only; the outfit objects are not destroyed here.
void OutfitManager::ClearData() { playerOutfitContainer.clear(); }

std::vector<int> OutfitManager::RoleOutfits() const {
    std::vector<int> ids;
    // Without a container for the player's fighter the list comes back empty.
    auto it = playerOutfitContainer.find(PlayerCtrl::Role());
    if (it != playerOutfitContainer.end())
        for (const auto& [id, outfit] : it->second.outfitWore) ids.push_back(id);
    return ids;
}

KNOCKABOUT_COMPONENT(OutfitData) {
    r.Field("outfitID", &OutfitData::outfitID)
        .Field("outfitType", &OutfitData::outfitType)
        .Field("combinePart", &OutfitData::combinePart)
        .Field("localPositions", &OutfitData::localPositions)
        .Field("localRotations", &OutfitData::localRotations)
        .Field("localScales", &OutfitData::localScales);
}

KNOCKABOUT_COMPONENT(OutfitManager) {
    r.Instance(&OutfitManager::Instance);
    r.Field("wearingOutfit", &OutfitManager::wearingOutfit);
    r.Method("ClearData", &OutfitManager::ClearData);
    r.Method("RoleOutfits", &OutfitManager::RoleOutfits);
}

}  // namespace knockabout
