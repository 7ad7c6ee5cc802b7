#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gfx/Image.h"

namespace engine::ui {

// One rasterised glyph in the atlas, measured in pixels at the size it was rasterised for.
struct Glyph {
    float advance = 0;           // pen advance
    int offsetX = 0, offsetY = 0;  // bitmap's top-left relative to the pen on the baseline (y down)
    int width = 0, height = 0;   // bitmap size; zero for blanks
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

struct FontMetrics {
    float ascent = 0;   // pixels above the baseline
    float descent = 0;  // pixels below the baseline (positive)
    float lineHeight = 0;
};

// The UI's typeface: a CJK face found on the machine (Latin glyphs included), with DejaVu Sans for
// whatever it lacks. Glyphs are rasterised on demand with stb_truetype into one white atlas whose
// alpha is the coverage, so text measures and lays out the same with or without a GPU.
class Font {
public:
    struct FaceSource {
        std::string path;
        int faceIndex = 0;
    };

    // The shared font: the first existing entries of the "UiFonts" resource list (or of the
    // built-in list when that resource is missing), one CJK-capable face and one Latin fallback.
    static Font& Default();

    explicit Font(const std::vector<FaceSource>& candidates);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool HasFaces() const { return !faces_.empty(); }
    std::vector<std::string> FacePaths() const;
    FontMetrics Metrics(int pixelSize) const;
    // Rasterises on first use. Codepoints no face has come out as the primary face's blank box.
    const Glyph& GetGlyph(std::uint32_t codepoint, int pixelSize);
    // The glyph grown by `radius` pixels all round: an outline drawn once under the glyph. Its
    // bitmap reaches `ceil(radius) + 1` pixels further each way than the glyph's.
    const Glyph& GetOutlinedGlyph(std::uint32_t codepoint, int pixelSize, float radius);
    float Kerning(std::uint32_t left, std::uint32_t right, int pixelSize) const;
    const engine::Image& Atlas() const { return atlas_; }
    // When the atlas filled up during the last frame it is emptied here, before the next layout.
    void BeginFrame();
    // Changes whenever the atlas was emptied, so that cached layouts know their glyphs are gone.
    std::uint64_t Generation() const { return generation_; }

private:
    struct Face;
    struct Shelf {
        int y, height, x;
    };

    int FaceFor(std::uint32_t codepoint) const;
    // Rasterises the glyph grown by `radius` pixels (0: as it is) into the atlas.
    const Glyph& Rasterise(std::uint32_t codepoint, int pixelSize, float radius);
    bool Allocate(int w, int h, int& x, int& y);

    std::vector<std::unique_ptr<Face>> faces_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    engine::Image atlas_;
    std::vector<Shelf> shelves_;
    bool atlasFull_ = false;
    std::uint64_t generation_ = 0;
};

}  // namespace engine::ui
