/*
 * Arranges active children in a grid or a row, only when something relevant has changed.
 * LateUpdate hashes the settings, the child list and the group's own size, and compares that with
 * the stored signature. On a difference LayoutNow collects the active children that have a
 * RectTransform and hands them to the subclass's Arrange, which writes their anchors, sizes and
 * positions and may resize the group itself.
 */
#include "engine/ui/LayoutGroup.h"

#include <cmath>
#include <cstring>
#include <functional>

#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"

namespace engine::ui {

inline void to_json(json& j, const Padding& p) { j = {p.left, p.right, p.top, p.bottom}; }
// The order is left, right, top, bottom, which differs from the order Border uses.
inline void from_json(const json& j, Padding& p) {
    p = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
}

namespace {

// Each step multiplies after the xor, so the result depends on the order of the values as well as
// on the values themselves.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) { return (h ^ v) * 0x100000001B3ull; }

// Copies the bit pattern instead of converting, so fractional changes such as 0.25 to 0.5 are not
// lost in the hash.
std::uint64_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

}  // namespace

NLOHMANN_JSON_SERIALIZE_ENUM(GridConstraint, {{GridConstraint::Flexible, "Flexible"},
                                              {GridConstraint::FixedColumnCount, "FixedColumnCount"}})

KNOCKABOUT_COMPONENT(LayoutGroup) {
    r.Field("padding", &LayoutGroup::padding).Field("spacing", &LayoutGroup::spacing).Field("fitContent", &LayoutGroup::fitContent);
}

KNOCKABOUT_COMPONENT(GridLayoutGroup) {
    r.Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("cellSpacing", &GridLayoutGroup::cellSpacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

KNOCKABOUT_COMPONENT(HorizontalLayoutGroup) { r.Base<LayoutGroup>(); }

std::uint64_t LayoutGroup::SettingsHash() const {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (float f : {padding.left, padding.right, padding.top, padding.bottom, spacing}) h = Mix(h, Bits(f));
    return Mix(h, fitContent);
}

void LayoutGroup::LateUpdate() {
    std::uint64_t sig = Mix(SettingsHash(), 0x9E3779B9u);
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        // The address serves only as an identity. Adding, removing, reordering or toggling a child
        // changes the signature; a child's own size and position are left out, so moving one by
        // hand triggers nothing.
        sig = Mix(sig, reinterpret_cast<std::uintptr_t>(child));
        sig = Mix(sig, child->activeSelf());
    }
    // The group's own size counts because a flexible grid derives its column count from the width.
    if (auto* self = GetComponentCached(self_)) sig = Mix(Mix(sig, Bits(self->rect().width)), Bits(self->rect().height));
    if (sig != signature_) {
        LayoutNow();
        // This signature was computed before Arrange ran. If fitContent then changed the group's
        // size, the next LateUpdate sees a new signature and lays out once more before it settles.
        signature_ = sig;
    }
}

void LayoutGroup::LayoutNow() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    std::vector<RectTransform*> children;
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (!child->activeSelf()) continue;
        if (auto* rt = child->GetComponent<RectTransform>()) children.push_back(rt);
    }
    Arrange(*self, children);
}

int GridLayoutGroup::ColumnCount(float width) const {
    if (constraint == GridConstraint::FixedColumnCount) return std::max(1, constraintCount);
    // One extra gap is added because n cells have only n - 1 gaps: a width of 320 with cells of
    // 100, gaps of 10 and no padding gives 330 / 110 = 3 columns.
    float usable = width - padding.left - padding.right + cellSpacing.x;
    return std::max(1, int(std::floor(usable / std::max(1.0f, cellSize.x + cellSpacing.x))));
}

// Extends the base hash with the grid's own settings; a new field that affects Arrange must be
// mixed in here too, or changing it won't trigger a layout.
std::uint64_t GridLayoutGroup::SettingsHash() const {
    std::uint64_t h = LayoutGroup::SettingsHash();
    for (float f : {cellSize.x, cellSize.y, cellSpacing.x, cellSpacing.y}) h = Mix(h, Bits(f));
    return Mix(Mix(h, std::uint64_t(constraint)), std::uint64_t(constraintCount));
}

void GridLayoutGroup::Arrange(RectTransform& self, const std::vector<RectTransform*>& children) {
    int columns = ColumnCount(self.rect().width);
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Fills row by row: with 3 columns, index 4 lands in column 1, row 1.
        int col = int(i) % columns, row = int(i) / columns;
        children[i]->SetInsetAndSizeFromParentEdge(true, padding.left + col * (cellSize.x + cellSpacing.x), cellSize.x);
        children[i]->SetInsetAndSizeFromParentEdge(false, padding.top + row * (cellSize.y + cellSpacing.y), cellSize.y);
    }
    if (fitContent) {
        // Rounds up so that a partly filled last row counts: 7 children in 3 columns make 3 rows.
        int rows = children.empty() ? 0 : (int(children.size()) + columns - 1) / columns;
        float height = padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * cellSpacing.y;
        // sizeDelta is only the size beyond the anchor span, so the parent's share is taken off: a
        // height of 320 stretched over a 500 high parent needs -180.
        self.sizeDelta.y = height - RectOf(self.transform()->parent()).height * (self.anchorMax.y - self.anchorMin.y);
    }
}

void HorizontalLayoutGroup::Arrange(RectTransform& self, const std::vector<RectTransform*>& children) {
    float x = padding.left;
    for (RectTransform* c : children) {
        // Read before the anchors are collapsed to the left edge, because a stretched child's
        // width depends on them.
        float width = c->rect().width;
        c->SetInsetAndSizeFromParentEdge(true, x, width);
        c->anchorMin.y = c->anchorMax.y = 0.5f;
        // With both anchors at mid-height, y is measured from the centre: bottom padding 20 and
        // top 0 lift the pivot by 10.
        c->SetAnchoredPosition({c->anchoredPosition().x, (padding.bottom - padding.top) * 0.5f});
        x += width + spacing;
    }
    if (fitContent) {
        // The loop adds a gap after each child, so the last one is taken off; with no children
        // there is none to remove.
        float width = x - (children.empty() ? 0 : spacing) + padding.right;
        self.sizeDelta.x = width - RectOf(self.transform()->parent()).width * (self.anchorMax.x - self.anchorMin.x);
    }
}

}  // namespace engine::ui
