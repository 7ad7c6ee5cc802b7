#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

// A label: UTF-8 text in the UI font (Chinese and Latin), laid out in the object's rectangle.
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 32;  // em size in canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    Color outlineColor = Color::Clear();  // drawn around the glyphs when not transparent
    float outlineWidth = 2.0f;            // canvas units

    // The size the text needs at its font size, wrapped within `width` canvas units.
    Vec2 PreferredSize(float width = 1e9f) const;

    void Paint(UiPainter& painter, const UiNode& node) override;

private:
    struct CachedLayout {
        std::string text;
        int pixelSize = 0;
        Vec2 box;
        TextAnchor alignment{};
        bool wrap = true;
        float lineSpacing = 0;
        std::uint64_t atlasGeneration = 0;
        TextLayoutResult result;
        // The outline's glyphs for `result`, grown by `outlineRadius` pixels (negative: none yet).
        float outlineRadius = -1;
        std::vector<PlacedGlyph> outline;
    };
    const TextLayoutResult& LayoutFor(int pixelSize, Vec2 box);
    const std::vector<PlacedGlyph>& OutlineFor(int pixelSize, float radius);
    CachedLayout cache_;
};

}  // namespace engine::ui
