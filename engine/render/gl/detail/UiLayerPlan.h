#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/ui/DrawList.h"

namespace engine {

// Which of a UI draw list's commands can come from a layer drawn once (the HUD's panels, icons
// and buttons that stay as they are) and which are drawn each frame (names over moving
// fighters, the clock's digits). A command goes into the layer once it has been the same for a
// while; the rest keep their order against it: those under a layer command that comes later are
// drawn before the layer, the others after it. Each frame costs the layer's covered cells once
// instead of every command that drew them.
class UiLayerPlan {
public:
    static constexpr int kSteadyFrames = 90;  // frames a command stays the same before it is layered
    static constexpr int kCell = 32;          // pixels a side of the cells the layer is shown by

    struct Rect {
        float x0, y0, x1, y1;
        bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };

    // Sorts this frame's commands. Answers false (and plans nothing) when the list is empty.
    bool Plan(const UiDrawList& ui);

    const std::vector<std::uint32_t>& Before() const { return before_; }
    const std::vector<std::uint32_t>& Layered() const { return layered_; }
    const std::vector<std::uint32_t>& After() const { return after_; }
    // Changes whenever the layer's commands, or any of them, change: the layer must be drawn again.
    std::uint64_t Signature() const { return signature_; }
    // Runs of the list's cells (in its pixels) that layer commands cover, as rectangles, one per
    // run of cells in a row.
    const std::vector<Rect>& Covered() const { return covered_; }

private:
    std::unordered_map<std::uint64_t, int> steady_;  // command content -> frames seen in a row
    std::vector<std::uint32_t> before_, layered_, after_;
    std::vector<Rect> covered_;
    std::uint64_t signature_ = 0;
};

}  // namespace engine
