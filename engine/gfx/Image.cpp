/*
 * Loads, fills and saves pictures whose pixels are held as four bytes each, in the order red,
 * green, blue, alpha.
 */
#include "engine/gfx/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {

std::optional<Image> Image::Load(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes the decoder return four channels whatever the file holds; `channels`
    // receives the file's own count and is not used.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        Log::Warning("Image ", path, " could not be read: ", stbi_failure_reason());
        return std::nullopt;
    }
    Image image;
    image.width = w;
    image.height = h;
    // The cast comes first so the product is computed in size_t rather than int.
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    image.version = 1;
    stbi_image_free(pixels);
    return image;
}

// The colour is packed as 0xRRGGBBAA: 0xFF000080 gives red 255, green 0, blue 0, alpha 128.
Image Image::Solid(int width, int height, std::uint32_t rgba) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = (rgba >> 24) & 0xFF;
        image.rgba[i + 1] = (rgba >> 16) & 0xFF;
        image.rgba[i + 2] = (rgba >> 8) & 0xFF;
        image.rgba[i + 3] = rgba & 0xFF;
    }
    image.version = 1;
    return image;
}

bool Image::SavePng(const std::string& path) const {
    if (width <= 0 || height <= 0) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace engine
