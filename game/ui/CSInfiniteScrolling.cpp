/*
 * Shows a long list by moving a fixed set of grid cells. Awake derives columns, rows and content
 * height from the grid, and Start subscribes to the scroll view. From then on ListenerMethod moves
 * whole rows as the content scrolls, while JumpToTargetID lays out all cells anew at a chosen
 * item. Both keep curTopIndex, curBottomIndex, curIndex and contentCurTopPosY in step, and the
 * next scroll step relies on all four agreeing.
 */
#include "game/ui/CSInfiniteScrolling.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"

namespace knockabout {

KNOCKABOUT_COMPONENT(CSInfiniteScrolling) {
    r.Field("maxItemCount", &CSInfiniteScrolling::maxItemCount)
        .Field("targetID", &CSInfiniteScrolling::targetID)
        .Field("rowCount", &CSInfiniteScrolling::rowCount)
        .Field("columnCount", &CSInfiniteScrolling::columnCount)
        .Field("curTopIndex", &CSInfiniteScrolling::curTopIndex)
        .Field("curBottomIndex", &CSInfiniteScrolling::curBottomIndex)
        .Field("initializedBottomIndex", &CSInfiniteScrolling::initializedBottomIndex)
        .Field("contentCurTopPosY", &CSInfiniteScrolling::contentCurTopPosY)
        .Field("oneBlockHeight", &CSInfiniteScrolling::oneBlockHeight)
        .Field("curIndex", &CSInfiniteScrolling::curIndex)
        .Field("itemIDs", &CSInfiniteScrolling::itemIDs)
        .Method("JumpToTargetID", &CSInfiniteScrolling::JumpToTargetID)
        .Method("AddRandomID", &CSInfiniteScrolling::AddRandomID);
}

int CSInfiniteScrolling::CellCount() const { return content ? content->transform()->childCount() : 0; }

void CSInfiniteScrolling::Awake() {
    scrollRect = GetComponent<ui::ScrollRect>();
    if (scrollRect) content = scrollRect->content;
    if (content) contentGridLayoutGroup = content->GetComponent<ui::GridLayoutGroup>();
    if (!content || !contentGridLayoutGroup) {
        Log::Error("CSInfiniteScrolling on ", gameObject()->Path(), " needs a scroll view whose content has a grid layout");
        return;
    }
    const ui::GridLayoutGroup& grid = *contentGridLayoutGroup;
    int cellWidth = static_cast<int>(grid.cellSize.x);
    // The division truncates: width 430, spacing 10 and cells 100 wide give 420 / 100 = 4 columns.
    if (cellWidth > 0) columnCount = static_cast<int>(content->rect().width - grid.cellSpacing.x) / cellWidth;
    if (columnCount != 0) {
        // With 24 cells in 4 columns there are 6 rows, and the bottom row starts at cell 20.
        rowCount = CellCount() / columnCount;
        initializedBottomIndex = curBottomIndex = columnCount * (rowCount - 1);
    }
    oneBlockHeight = static_cast<int>(grid.cellSize.y + grid.cellSpacing.y);
    // The height covers the rows of all items, not just of the cells, so the scroll range matches
    // the full list: 50 items in 4 columns need 13 rows.
    if (columnCount > 0)
        content->sizeDelta.y = static_cast<float>(oneBlockHeight) * std::ceil(static_cast<float>(maxItemCount) / columnCount);
    itemIDs.clear();
    // Each id starts equal to its index, and the list starts full, so AddRandomID adds nothing
    // until an item has been removed.
    for (int i = 0; i < maxItemCount; ++i) itemIDs.push_back(i);
}

void CSInfiniteScrolling::Start() {
    if (scrollRect) scrollRect->onValueChanged.AddListener([this](Vec2 p) { ListenerMethod(p); });
}

void CSInfiniteScrolling::Update() {
    if (Input::GetKeyDown("space")) JumpToTargetID(targetID);
    if (Input::GetKeyDown("a")) AddRandomID();
}

// Changes positions and leaves the sibling order alone, so a child index keeps naming the same
// cell; curTopIndex and curBottomIndex depend on that. The modulo lets a row run past the last
// child and go on at the first.
void CSInfiniteScrolling::MoveRow(int firstCell, float dy) {
    int cells = CellCount();
    for (int k = 0; k < columnCount && cells > 0; ++k) {
        Transform* cell = content->transform()->GetChild((firstCell + k) % cells);
        Vec3 p = cell->localPosition();
        cell->SetLocalPosition({p.x, p.y + dy, p.z});
    }
}

void CSInfiniteScrolling::ListenerMethod(Vec2) {
    int cells = CellCount();
    // A row height of zero or less would keep the loops below from ending.
    if (!content || columnCount <= 0 || cells == 0 || oneBlockHeight <= 0) return;
    float y = content->anchoredPosition().y;
    float spacing = contentGridLayoutGroup ? contentGridLayoutGroup->cellSpacing.y : 0;
    float span = static_cast<float>(oneBlockHeight * rowCount);
    // In C++ the remainder of a negative number is negative, so cells is added once more: -4 with
    // 24 cells gives 20.
    auto wrap = [cells](int i) { return ((i % cells) + cells) % cells; };
    // Example with row height 110, spacing 10, 4 columns and 6 rows: scrolling from 0 to 250 moves
    // two rows down by 660 each, leaving contentCurTopPosY at 220, curTopIndex at 8 and curIndex
    // at 8. The loop handles a jump of several rows in one event.
    if (y - contentCurTopPosY > oneBlockHeight) {
        while (y - contentCurTopPosY > oneBlockHeight) {
            contentCurTopPosY += oneBlockHeight;
            MoveRow(curTopIndex, -span);
            curTopIndex = wrap(curTopIndex + columnCount);
            curBottomIndex = wrap(curBottomIndex + columnCount);
            curIndex += columnCount;
        }
    } else {
        // A row comes back up once the content is more than the spacing above the mark, not at the
        // mark itself. With the numbers above that is below 210, so small movements around 220 do
        // not shift rows to and fro.
        while (y - contentCurTopPosY < -spacing) {
            contentCurTopPosY -= oneBlockHeight;
            MoveRow(curBottomIndex, span);
            curTopIndex = wrap(curTopIndex - columnCount);
            curBottomIndex = wrap(curBottomIndex - columnCount);
            curIndex -= columnCount;
        }
    }
}

// Goes to the first item with this id, as random ids can repeat; an unknown id changes nothing.
void CSInfiniteScrolling::JumpToTargetID(int id) {
    auto it = std::find(itemIDs.begin(), itemIDs.end(), id);
    if (it == itemIDs.end() || !content || columnCount <= 0) return;
    int index = static_cast<int>(it - itemIDs.begin());
    curTopIndex = 0;
    // Rounds down to the start of the item's row: index 10 in 4 columns gives 8.
    curIndex = columnCount * (index / columnCount);
    curBottomIndex = initializedBottomIndex;
    float y = static_cast<float>(((curIndex + 1) / columnCount) * oneBlockHeight);
    content->SetAnchoredPosition({content->anchoredPosition().x, y});
    // Moves the mark along with the content, so the next scroll event measures from the new
    // position.
    contentCurTopPosY = y;
    float cellHeight = contentGridLayoutGroup->cellSize.y;
    int cells = CellCount();
    for (int k = 0; k < cells; ++k) {
        Transform* cell = content->transform()->GetChild(k);
        Vec3 p = cell->localPosition();
        // Child k goes back to row k / columnCount below the top row. With cell height 100, row
        // height 110, 4 columns and curIndex 8, child 5 lands at -50 - 110 * 3 = -380. Its x
        // stays, since scrolling does not change a cell's column.
        float cy = -static_cast<float>(static_cast<int>(cellHeight * 0.5f)) -
                   static_cast<float>(oneBlockHeight * (curIndex / columnCount + k / columnCount));
        cell->SetLocalPosition({p.x, cy, p.z});
    }
}

void CSInfiniteScrolling::AddRandomID() {
    if (static_cast<int>(itemIDs.size()) >= maxItemCount) {
        Log::Info("Backpack is Full!");
        return;
    }
    itemIDs.push_back(Random::RangeInclusive(0, 99));
    FreshBackpack();
}

void CSInfiniteScrolling::InitializedChildButton(Transform* cell, int index) {
    auto* button = cell ? cell->gameObject()->GetComponent<ui::Button>() : nullptr;
    if (!button) return;
    // Clears the earlier handler first; otherwise a reused cell would also act on its former
    // index.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this, index] {
        if (index == -1) {
            Log::Info("None Object");
            return;
        }
        // The index was fixed when the handler was made, and the list may have shrunk by the time
        // of the click.
        if (index >= 0 && index < static_cast<int>(itemIDs.size())) itemIDs.erase(itemIDs.begin() + index);
        FreshBackpack();
    });
}

}  // namespace knockabout
