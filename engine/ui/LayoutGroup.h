#pragma once
#include <cstdint>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Places the active children of its object. It lays out again only when its settings or the set
// of active children change, so code may move a child by hand in between (the recycling grid does).
class LayoutGroup : public Component {
public:
    Padding padding;
    float spacing = 0;  // between neighbours, canvas units
    // Resize this object to the laid-out children (scroll contents want that).
    bool fitContent = false;

    void LateUpdate() override;
    void SetDirty() { signature_ = 0; }
    void LayoutNow();

protected:
    virtual void Arrange(RectTransform& self, const std::vector<RectTransform*>& children) = 0;
    virtual std::uint64_t SettingsHash() const;

private:
    std::uint64_t signature_ = 0;
    Ref<RectTransform> self_;
};

enum class GridConstraint { Flexible, FixedColumnCount };

// Rows of equal cells from the top-left corner, left to right.
class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 cellSize{100, 100};
    Vec2 cellSpacing{0, 0};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    int ColumnCount(float width) const;

protected:
    void Arrange(RectTransform& self, const std::vector<RectTransform*>& children) override;
    std::uint64_t SettingsHash() const override;
};

// One row, left to right, each child keeping its own width, centred vertically.
class HorizontalLayoutGroup : public LayoutGroup {
protected:
    void Arrange(RectTransform& self, const std::vector<RectTransform*>& children) override;
};

}  // namespace engine::ui
