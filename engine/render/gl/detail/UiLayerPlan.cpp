/*
 * Splits a frame's UI commands into three index lists by hashing what each one draws and counting
 * the consecutive frames in which that hash turned up. The counts pass from one Plan call to the
 * next through steady_, so Plan is meant to run once per frame. Overlap with earlier commands then
 * decides which side of the layer a command falls on, and the layered bounds are marked in a
 * coarse grid whose filled runs become the covered rectangles.
 */
#include "engine/render/gl/detail/UiLayerPlan.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/gfx/Image.h"

namespace engine {

namespace {

// Order matters: the same values mixed in another sequence give another hash, so reordered
// vertices or layered commands count as a change.
std::uint64_t Mix(std::uint64_t h, std::uint64_t value) {
    h ^= value + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ULL;
    return h ^ (h >> 29);
}

// What the command draws: its texture, clip and every vertex it uses.
std::uint64_t ContentOf(const UiDrawList& ui, const UiDrawCmd& cmd) {
    std::uint64_t h = Mix(0, reinterpret_cast<std::uintptr_t>(cmd.texture));
    if (cmd.texture) {
        // A growsOnly texture is keyed on its overwrites, so a new version alone does not restart
        // the command's count.
        h = Mix(h, cmd.texture->growsOnly ? cmd.texture->overwrites : cmd.texture->version);
        h = Mix(h, reinterpret_cast<std::uintptr_t>(cmd.texture->rgba.data()));
    }
    for (int v : {cmd.clipX, cmd.clipY, cmd.clipW, cmd.clipH}) h = Mix(h, static_cast<std::uint32_t>(v));
    // The index values stay out of the hash, so a command that merely shifts within the buffers
    // keeps its count.
    for (std::uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; ++i) {
        const UiVertex& v = ui.vertices[ui.indices[i]];
        std::uint64_t xy, uv;
        // Eight bytes from x take in y too, and likewise from u, so each pair must stay adjacent
        // in UiVertex.
        std::memcpy(&xy, &v.x, sizeof xy);
        std::memcpy(&uv, &v.u, sizeof uv);
        h = Mix(Mix(Mix(h, xy), uv), v.rgba);
    }
    return h;
}

UiLayerPlan::Rect BoundsOf(const UiDrawList& ui, const UiDrawCmd& cmd) {
    UiLayerPlan::Rect r{1e30f, 1e30f, -1e30f, -1e30f};
    for (std::uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; ++i) {
        const UiVertex& v = ui.vertices[ui.indices[i]];
        r = {std::min(r.x0, v.x), std::min(r.y0, v.y), std::max(r.x1, v.x), std::max(r.y1, v.y)};
    }
    // A negative clipW means the command is not clipped.
    if (cmd.clipW >= 0) {
        r = {std::max(r.x0, float(cmd.clipX)), std::max(r.y0, float(cmd.clipY)),
             std::min(r.x1, float(cmd.clipX + cmd.clipW)), std::min(r.y1, float(cmd.clipY + cmd.clipH))};
    }
    // A pixel's worth more each side: filtering and the rasteriser's rounding reach that far.
    return {std::floor(r.x0) - 1, std::floor(r.y0) - 1, std::ceil(r.x1) + 1, std::ceil(r.y1) + 1};
}

}  // namespace

bool UiLayerPlan::Plan(const UiDrawList& ui) {
    before_.clear();
    layered_.clear();
    after_.clear();
    covered_.clear();
    // steady_ and signature_ keep their values here, so an empty frame does not reset the counts.
    if (ui.commands.empty() || ui.vertices.empty()) return false;

    std::unordered_map<std::uint64_t, int> steady;
    std::vector<Rect> bounds(ui.commands.size());
    std::vector<char> drawn(ui.commands.size(), 0);  // 0 skipped, 'b' before, 'l' layered, 'a' after
    signature_ = 0;
    for (std::uint32_t c = 0; c < ui.commands.size(); ++c) {
        const UiDrawCmd& cmd = ui.commands[c];
        if (cmd.indexCount == 0 || cmd.firstIndex + cmd.indexCount > ui.indices.size()) continue;
        std::uint64_t content = ContentOf(ui, cmd);
        auto seen = steady_.find(content);
        int frames = (seen == steady_.end() ? 0 : seen->second) + 1;
        // Counting into a fresh map drops content missing this frame, and two identical commands
        // advance the count once, not twice.
        steady[content] = frames;
        bounds[c] = BoundsOf(ui, cmd);
        // Layered only when every command drawn each frame under it can go before the layer;
        // drawn each frame after the layer when a layered command lies under it.
        bool underLayered = false, overAfter = false;
        for (std::uint32_t earlier = 0; earlier < c; ++earlier) {
            if (!drawn[earlier] || !bounds[earlier].Overlaps(bounds[c])) continue;
            underLayered = underLayered || drawn[earlier] == 'l';
            overAfter = overAfter || drawn[earlier] == 'a';
        }
        // Say A changes, steady B lies over A, changing C over B and steady D over C: A goes
        // before, B is layered, C goes after, and D must follow C despite being steady.
        if (frames >= kSteadyFrames && !overAfter) {
            drawn[c] = 'l';
            layered_.push_back(c);
            signature_ = Mix(signature_, content);
        } else {
            drawn[c] = underLayered || overAfter ? 'a' : 'b';
            (drawn[c] == 'a' ? after_ : before_).push_back(c);
        }
    }
    steady_ = std::move(steady);
    if (layered_.empty()) return true;

    // Rounds up so a partial cell at the edge counts: a width of 100 gives 4 columns.
    int columns = (ui.width + kCell - 1) / kCell, rows = (ui.height + kCell - 1) / kCell;
    std::vector<char> cells(static_cast<std::size_t>(columns) * rows, 0);
    for (std::uint32_t c : layered_) {
        const Rect& r = bounds[c];
        int cx0 = std::max(0, int(r.x0) / kCell), cx1 = std::min(columns - 1, int(r.x1) / kCell);
        int cy0 = std::max(0, int(r.y0) / kCell), cy1 = std::min(rows - 1, int(r.y1) / kCell);
        for (int y = cy0; y <= cy1; ++y)
            for (int x = cx0; x <= cx1; ++x) cells[static_cast<std::size_t>(y) * columns + x] = 1;
    }
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns;) {
            if (!cells[static_cast<std::size_t>(y) * columns + x]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < columns && cells[static_cast<std::size_t>(y) * columns + end]) ++end;
            // The last cell is cut to the list's size: at width 100, cells 2 and 3 give x from 64
            // to 100, not 128.
            covered_.push_back({float(x * kCell), float(y * kCell), float(std::min(end * kCell, ui.width)),
                                float(std::min((y + 1) * kCell, ui.height))});
            x = end;
        }
    return true;
}

}  // namespace engine
