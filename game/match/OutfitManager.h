#pragma once
#include <map>

#include "engine/scene/GameObject.h"
#include "game/core/Common.h"
#include "game/core/InsertionOrderMap.h"
#include "game/core/SingletonComponent.h"
#include "game/match/OutfitData.h"

namespace knockabout {

class PlayerCtrl;

// The outfits one fighter of the fight wears, by outfit id.
struct outfitContainer {
    std::map<int, Ref<GameObject>> outfitWore;
};

// Puts outfits on fighters: on the fighters of a fight (at most one outfit of each type each) and
// on the single fighter of a menu page's model stand.
class OutfitManager : public SingletonComponent<OutfitManager> {
public:
    InsertionOrderMap<Ref<PlayerCtrl>, outfitContainer> playerOutfitContainer;  // fight scene
    Ref<GameObject> wearingOutfit;  // the outfit on a menu stand

    // One empty container per fighter of the fight's player list.
    void Init();
    // Loads outfit `outfitID` and hangs it on the fighter's body part; returns before it is worn.
    // An id without an outfit-table row (-1 included) wears nothing.
    void WearOutfit(int outfitID, PlayerCtrl* playerCtrl, bool isInGameScene);
    static int WearingOutfitInSameTypeID(OutfitType type, const outfitContainer& container);
    static bool IsWearingOutfit(int outfitID, const outfitContainer& container);
    void UnwearOutfit(int outfitID, PlayerCtrl* playerCtrl);
    void ClearData();
    // The outfit ids the player's fighter wears in the fight, in ascending order.
    std::vector<int> RoleOutfits() const;

private:
    Routine WearRoutine(int outfitID, Ref<PlayerCtrl> playerCtrl, bool isInGameScene);
};

}  // namespace knockabout
