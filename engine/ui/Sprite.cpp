/*
 * Loads sprites from image files, sharing each one by address for as long as somebody holds it, or
 * wraps an image made in code without caching it.
 */
#include "engine/ui/Sprite.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/scene/Template.h"

namespace engine::ui {

std::shared_ptr<const Sprite> Sprite::Load(const std::string& address) {
    // Weak pointers let a sprite go with its last user; the next Load then reads the file again.
    // Failed loads store no sprite, so they are retried.
    static std::map<std::string, std::weak_ptr<const Sprite>> cache;
    if (address.empty()) return nullptr;
    if (auto hit = cache[address].lock()) return hit;
    auto file = Templates::ResolveAddress(address);
    if (!file) {
        Log::Error("Sprite \"", address, "\" not found");
        return nullptr;
    }
    auto image = engine::Image::Load(file->string());
    if (!image) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::make_shared<const engine::Image>(std::move(*image));
    sprite->address = address;
    cache[address] = sprite;
    return sprite;
}

std::shared_ptr<const Sprite> Sprite::FromImage(engine::Image image) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::make_shared<const engine::Image>(std::move(image));
    return sprite;
}

}  // namespace engine::ui
