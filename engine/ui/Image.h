#pragma once
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };

// A sprite (or a plain colour without one) stretched over the object's rectangle.
class Image : public Graphic {
public:
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    float pixelsPerUnit = 1.0f;   // sprite pixels per canvas unit for the nine-slice corners
    bool preserveAspect = false;  // fit the sprite inside the rectangle instead of stretching it
    Border border;                // nine-slice edges in texture pixels; zero uses the sprite's own

    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    // Templates name sprites by address.
    std::string spriteAddress() const { return sprite_ ? sprite_->address : std::string(); }
    void SetSpriteAddress(const std::string& address) { sprite_ = Sprite::Load(address); }
    // The sprite's own size in canvas units.
    Vec2 NativeSize() const;

    void Paint(UiPainter& painter, const UiNode& node) override;

private:
    std::shared_ptr<const Sprite> sprite_;
};

}  // namespace engine::ui
