#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/Common.h"

namespace knockabout {

// A long grid list shown with a fixed set of cells: on a scroll view whose content has a grid
// layout, the row scrolled out at one end moves to the other end.
class CSInfiniteScrolling : public Component {
public:
    int maxItemCount = 0;  // items the list stands for (set in the scene)
    int targetID = 0;      // the item the development key jumps to (set in the scene)
    int rowCount = 0;
    int columnCount = 0;
    int curTopIndex = 0;     // the cell now in the top row
    int curBottomIndex = 0;  // the first cell of the bottom row
    int initializedBottomIndex = 0;
    float contentCurTopPosY = 0;
    int oneBlockHeight = 0;  // a row's height with its spacing, canvas units
    int curIndex = 0;        // the first item of the top row
    std::vector<int> itemIDs;
    Ref<ui::ScrollRect> scrollRect;
    Ref<ui::RectTransform> content;
    Ref<ui::GridLayoutGroup> contentGridLayoutGroup;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ListenerMethod(Vec2 normalizedPosition);
    void JumpToTargetID(int id);
    void AddRandomID();
    // Called after every change of the items; the cells stay as they are.
    void FreshBackpack() {}
    // Gives the cell's button a fresh click handler for the item at `index` (-1: no item).
    void InitializedChildButton(Transform* cell, int index);

private:
    int CellCount() const;
    void MoveRow(int firstCell, float dy);
};

}  // namespace knockabout
