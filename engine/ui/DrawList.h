#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct Image;
class GameObject;

// What the UI canvas hands the renderer each frame: indexed triangles in screen pixels
// (origin top left, y down), drawn in command order over the 3D scene.
struct UiVertex {
    float x, y;          // pixels
    float u, v;          // texture coordinates, 0..1
    std::uint32_t rgba;  // tint, 0xRRGGBBAA, multiplied with the texture
};

struct UiDrawCmd {
    const Image* texture = nullptr;  // null draws untextured (white)
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    int clipX = 0, clipY = 0, clipW = -1, clipH = -1;  // scissor in pixels; clipW < 0 means none
};

// Where a 3D view goes between the UI's commands: after the first `beforeCommand` of them, which
// end with the UI object `anchor`.
struct UiSceneSlot {
    const GameObject* anchor = nullptr;
    std::size_t beforeCommand = 0;
};

struct UiDrawList {
    int width = 0, height = 0;  // the screen the list was laid out for, in pixels
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCmd> commands;
    std::vector<UiSceneSlot> sceneSlots;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
        sceneSlots.clear();
    }
};

}  // namespace engine
