/*
 * Turns a sprite, or a plain colour when there is none, into at most one painter call. Paint
 * gathers tint, texture and uv, shrinks the rectangle if the aspect is to be kept, then chooses
 * the sliced, filled or plain form by type.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/scene/Registry.h"

namespace engine::ui {

NLOHMANN_JSON_SERIALIZE_ENUM(ImageType, {{ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"}, {ImageType::Filled, "Filled"}})
NLOHMANN_JSON_SERIALIZE_ENUM(FillMethod, {{FillMethod::Horizontal, "Horizontal"},
                                          {FillMethod::Vertical, "Vertical"},
                                          {FillMethod::Radial360, "Radial360"}})

inline void to_json(json& j, const Border& b) { j = {b.left, b.bottom, b.right, b.top}; }
// The array order is left, bottom, right, top; a shorter array makes at() throw.
inline void from_json(const json& j, Border& b) {
    b = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
}

KNOCKABOUT_COMPONENT(Image) {
    r.Base<Graphic>()
        .Property("sprite", &Image::spriteAddress, &Image::SetSpriteAddress)
        .Field("border", &Image::border)
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("pixelsPerUnit", &Image::pixelsPerUnit)
        .Field("preserveAspect", &Image::preserveAspect);
}

Vec2 Image::NativeSize() const {
    // The floor under pixelsPerUnit avoids division by zero. A 64x32 sprite at 2 pixels per unit
    // measures 32x16.
    if (!sprite_) return {};
    return Vec2{sprite_->PixelWidth(), sprite_->PixelHeight()} / std::max(pixelsPerUnit, 1e-3f);
}

void Image::Paint(UiPainter& painter, const UiNode& node) {
    Color c = Tinted(node);
    // Nothing is drawn at zero alpha, but HitTest never looks at alpha, so the image can still
    // catch the pointer.
    if (c.a <= 0) return;
    const engine::Image* texture = sprite_ ? sprite_->texture.get() : nullptr;
    Rect uv = sprite_ ? sprite_->uv : Rect{0, 0, 1, 1};
    Rect r = node.rect;
    if (preserveAspect && sprite_ && sprite_->PixelHeight() > 0 && r.height > 0) {
        float aspect = sprite_->PixelWidth() / sprite_->PixelHeight();
        // The limiting side is kept and the other derived: a square sprite in a 200x100 rectangle
        // gives 2 > 1, so it becomes 100x100, centred.
        Vec2 size = r.width / r.height > aspect ? Vec2{r.height * aspect, r.height} : Vec2{r.width, r.width / aspect};
        r = {r.Center().x - size.x / 2, r.Center().y - size.y / 2, size.x, size.y};
    }
    switch (type) {
        case ImageType::Sliced:
            // A non-zero border here overrides the sprite's. With no sprite, or both borders zero,
            // the case falls out to the plain rectangle below.
            if (const Border& b = border.IsZero() && sprite_ ? sprite_->border : border; sprite_ && !b.IsZero()) {
                float ppu = std::max(pixelsPerUnit, 1e-3f);
                Border local{b.left / ppu, b.bottom / ppu, b.right / ppu, b.top / ppu};
                float w = sprite_->PixelWidth(), h = sprite_->PixelHeight();
                // The same edges in two measures: a 16 pixel border on a 64 pixel sprite at 2
                // pixels per unit is 8 units on the canvas and 0.25 of the sprite.
                Border fractions{b.left / w, b.bottom / h, b.right / w, b.top / h};
                painter.DrawSliced(node.toScreen, r, local, fractions, uv, c, texture);
                return;
            }
            break;
        case ImageType::Filled:
            painter.DrawFilled(node.toScreen, r, uv, fillMethod, fillAmount, c, texture);
            return;
        case ImageType::Simple:
            break;
    }
    painter.DrawRect(node.toScreen, r, uv, c, texture);
}

}  // namespace engine::ui
