#pragma once
#include <memory>
#include <string>

#include "engine/gfx/Image.h"
#include "engine/ui/RectMath.h"
#include "engine/ui/UiPainter.h"

namespace engine::ui {

// A picture for UI images: a texture (or a part of it) with an optional nine-slice border.
struct Sprite {
    std::shared_ptr<const engine::Image> texture;
    Rect uv{0, 0, 1, 1};  // the part of the texture, y down
    Border border;         // nine-slice edges in texture pixels
    std::string address;   // where it was loaded from; empty for sprites made in code

    float PixelWidth() const { return texture ? texture->width * uv.width : 0; }
    float PixelHeight() const { return texture ? texture->height * uv.height : 0; }

    // "Assets/MyGame/Textures/UI/common/button.png" is the PNG under the asset root (the download
    // cache is searched first). Loaded once and shared; null (logged with the file) when missing.
    static std::shared_ptr<const Sprite> Load(const std::string& address);
    static std::shared_ptr<const Sprite> FromImage(engine::Image image);
};

}  // namespace engine::ui
