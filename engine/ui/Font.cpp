/*
 * Rasterises glyphs with stb_truetype on demand and packs them into one atlas image. A request
 * picks the first face that has the character, looks in the glyph cache, and only on a miss draws
 * the bitmap, allocates space and writes the pixels. When space runs out, the glyph comes back
 * empty and a flag is set; the next BeginFrame then empties cache and atlas together. BeginFrame
 * therefore belongs before a frame's layout, since it invalidates glyph references and texture
 * coordinates given out earlier.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"

namespace engine::ui {

namespace {

constexpr int kAtlasSize = 2048;
constexpr int kPadding = 1;  // keeps bilinear sampling from bleeding between neighbours

// Used when the "UiFonts" resource is missing: Debian's Noto Sans CJK (face 2 is Simplified
// Chinese) or WenQuanYi, then DejaVu Sans.
const std::vector<Font::FaceSource> kBuiltInPrimary = {
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2},
    {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
};
const std::vector<Font::FaceSource> kBuiltInFallback = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
};

// Entries without a string path are skipped, and anything but an array gives an empty list, which
// makes the caller keep its built-in one.
std::vector<Font::FaceSource> ParseSources(const nlohmann::json& list) {
    std::vector<Font::FaceSource> out;
    if (!list.is_array()) return out;
    for (const auto& e : list)
        if (e.is_object() && e.contains("path") && e["path"].is_string())
            out.push_back({e["path"].get<std::string>(), e.value("face", 0)});
    return out;
}

// The result points into the list, so it is valid only as long as the list is.
const Font::FaceSource* FirstExisting(const std::vector<Font::FaceSource>& list) {
    for (const auto& s : list)
        if (std::filesystem::exists(s.path)) return &s;
    return nullptr;
}

// The outline's radius goes in quarter pixels.
std::uint64_t GlyphKey(int face, int glyphIndex, int pixelSize, int quarterRadius) {
    // Radius and face take 8 bits each, the pixel size 16 and the glyph index the low 32, so
    // different requests get different keys while each value fits its field.
    return (std::uint64_t(quarterRadius & 0xFF) << 56) | (std::uint64_t(face & 0xFF) << 48) |
           (std::uint64_t(pixelSize & 0xFFFF) << 32) | std::uint32_t(glyphIndex);
}

// The coverage of copies of the glyph round a circle of `radius` pixels, about two pixels apart,
// laid over each other as blended copies would be: a thick outline stays round and as solid.
std::vector<unsigned char> Grown(const std::vector<unsigned char>& coverage, int w, int h, float radius, int pad) {
    int gw = w + 2 * pad, gh = h + 2 * pad;
    // Reads outside the bitmap count as empty, so sampling across its edge fades out instead of
    // needing bounds checks in the loops.
    auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : coverage[std::size_t(y) * w + x] / 255.0f; };
    auto sample = [&](float x, float y) {
        int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        float fx = x - x0, fy = y - y0;
        return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) + (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
    };
    // The circumference is 2 pi r, so one copy per two pixels is pi r: radius 4 gives 13 copies,
    // while radius 2 would give 7 and is raised to 8.
    int copies = std::max(8, int(std::ceil(3.14159265f * radius)));
    std::vector<float> alpha(std::size_t(gw) * gh, 0.0f);
    for (int k = 0; k < copies; ++k) {
        float angle = 2 * 3.14159265f * k / copies;
        float dx = radius * std::cos(angle), dy = radius * std::sin(angle);
        for (int y = 0; y < gh; ++y)
            for (int x = 0; x < gw; ++x) {
                // Works backwards from the output pixel: removing the padding and the copy's
                // offset gives the point of the original glyph that lands here.
                float c = sample(x - pad - dx, y - pad - dy);
                float& a = alpha[std::size_t(y) * gw + x];
                // Two copies of coverage 0.5 give 0.75, so overlaps grow denser but do not pass
                // full coverage.
                a += c * (1 - a);
            }
    }
    std::vector<unsigned char> out(alpha.size());
    for (std::size_t i = 0; i < alpha.size(); ++i) out[i] = static_cast<unsigned char>(std::lround(std::min(alpha[i], 1.0f) * 255));
    return out;
}

}  // namespace

// The stbtt_fontinfo keeps a pointer into bytes, so the buffer must stay unchanged for as long as
// the face is used.
struct Font::Face {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    std::string path;
    // The pixel size is the height of the em square, not the distance from ascent to descent.
    float ScaleFor(int pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, float(pixelSize)); }
};

Font& Font::Default() {
    // Chosen once, on first use; later changes to the resource have no effect on this font.
    static Font font([] {
        std::vector<FaceSource> primary = kBuiltInPrimary, fallback = kBuiltInFallback;
        if (Resources::Find("UiFonts")) {
            auto text = Resources::LoadText("UiFonts");
            // With exceptions turned off, malformed text yields a discarded value, which is not an
            // object and so ends in the error branch below.
            auto json = nlohmann::json::parse(text ? *text : "", nullptr, false);
            if (json.is_object()) {
                // Each list is replaced on its own, so a resource that gives only one of them
                // keeps the built-in other.
                if (auto p = ParseSources(json.value("primary", nlohmann::json())); !p.empty()) primary = p;
                if (auto f = ParseSources(json.value("fallback", nlohmann::json())); !f.empty()) fallback = f;
            } else {
                Log::Error("Resources/UiFonts.json is not a JSON object; using the built-in font list");
            }
        }
        std::vector<FaceSource> chosen;
        if (auto* p = FirstExisting(primary)) chosen.push_back(*p);
        // If both lists settle on the same file, it is loaded once; only the paths are compared,
        // not the face indices.
        if (auto* f = FirstExisting(fallback); f && (chosen.empty() || chosen[0].path != f->path)) chosen.push_back(*f);
        return chosen;
    }());
    return font;
}

// Faces keep the order of the candidates, and that order is the priority FaceFor uses. Sources
// that fail are skipped, so an index into faces_ need not match one into the candidates.
Font::Font(const std::vector<FaceSource>& candidates) {
    for (const auto& source : candidates) {
        auto face = std::make_unique<Face>();
        face->path = source.path;
        auto text = ReadTextFile(source.path);
        if (!text) {
            Log::Warning("Font ", source.path, " could not be read");
            continue;
        }
        face->bytes.assign(text->begin(), text->end());
        // A negative offset means the file has no face with that index.
        int offset = stbtt_GetFontOffsetForIndex(face->bytes.data(), source.faceIndex);
        if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) {
            Log::Warning("Font ", source.path, " has no usable face ", source.faceIndex);
            continue;
        }
        faces_.push_back(std::move(face));
    }
    if (faces_.empty()) Log::Error("No UI font found: texts will be blank");
    // White with zero alpha: glyphs write only the alpha channel, so the vertex tint alone decides
    // the text colour.
    atlas_ = engine::Image::Solid(kAtlasSize, kAtlasSize, 0xFFFFFF00);
}

// Defined here because Face is complete only in this file, and unique_ptr needs the complete type
// to delete it.
Font::~Font() = default;

std::vector<std::string> Font::FacePaths() const {
    std::vector<std::string> out;
    for (const auto& f : faces_) out.push_back(f->path);
    return out;
}

FontMetrics Font::Metrics(int pixelSize) const {
    // Without a face, layout still gets usable line heights: size 20 gives 16 above the baseline,
    // 4 below and 20 per line.
    if (faces_.empty()) return {pixelSize * 0.8f, pixelSize * 0.2f, float(pixelSize)};
    int ascent = 0, descent = 0, gap = 0;
    // Only the first face counts, so a line keeps its height when some characters come from the
    // fallback. The font's descent is negative below the baseline and is returned as a positive
    // distance.
    stbtt_GetFontVMetrics(&faces_[0]->info, &ascent, &descent, &gap);
    float s = faces_[0]->ScaleFor(pixelSize);
    return {ascent * s, -descent * s, (ascent - descent + gap) * s};
}

int Font::FaceFor(std::uint32_t codepoint) const {
    // Index 0 is the font's missing-glyph entry. A character no face has goes to face 0, which
    // draws that glyph; -1 means there are no faces.
    for (std::size_t i = 0; i < faces_.size(); ++i)
        if (stbtt_FindGlyphIndex(&faces_[i]->info, int(codepoint)) != 0) return int(i);
    return faces_.empty() ? -1 : 0;
}

float Font::Kerning(std::uint32_t left, std::uint32_t right, int pixelSize) const {
    int face = FaceFor(left);
    // Kerning pairs exist only within one font, so characters from different faces get none.
    if (face < 0 || face != FaceFor(right)) return 0;
    const auto& info = faces_[face]->info;
    return stbtt_GetCodepointKernAdvance(&info, int(left), int(right)) * faces_[face]->ScaleFor(pixelSize);
}

bool Font::Allocate(int w, int h, int& x, int& y) {
    // Packs glyphs in rows whose height is set by the first glyph in them. A 12-pixel glyph may go
    // into a 20-pixel row, leaving 8 unused; if no row has room, a new one opens below the last.
    for (auto& shelf : shelves_) {
        if (h <= shelf.height && shelf.x + w <= kAtlasSize) {
            x = shelf.x;
            y = shelf.y;
            shelf.x += w;
            return true;
        }
    }
    int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    if (top + h > kAtlasSize || w > kAtlasSize) return false;
    shelves_.push_back({top, h, w});
    x = 0;
    y = top;
    return true;
}

const Glyph& Font::GetGlyph(std::uint32_t codepoint, int pixelSize) { return Rasterise(codepoint, pixelSize, 0); }

const Glyph& Font::GetOutlinedGlyph(std::uint32_t codepoint, int pixelSize, float radius) {
    // The upper limit of 63 pixels is 252 quarter pixels, which still fits the 8 bits GlyphKey has
    // for it.
    return Rasterise(codepoint, pixelSize, std::clamp(radius, 0.0f, 63.0f));
}

const Glyph& Font::Rasterise(std::uint32_t codepoint, int pixelSize, float radius) {
    static const Glyph kEmpty{};
    int faceIndex = FaceFor(codepoint);
    if (faceIndex < 0 || pixelSize <= 0) return kEmpty;
    const Face& face = *faces_[faceIndex];
    int glyphIndex = stbtt_FindGlyphIndex(&face.info, int(codepoint));
    int quarterRadius = int(std::lround(radius * 4));
    // Keyed by glyph index rather than codepoint, so characters that share a glyph share one
    // entry. A radius below an eighth of a pixel rounds to 0 and shares the plain glyph.
    std::uint64_t key = GlyphKey(faceIndex, glyphIndex, pixelSize, quarterRadius);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    float scale = face.ScaleFor(pixelSize);
    Glyph g;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face.info, glyphIndex, &advance, &bearing);
    g.advance = advance * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face.info, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // Glyphs without ink, such as a space, take no atlas room and are cached with their advance
    // alone.
    if (w > 0 && h > 0) {
        std::vector<unsigned char> coverage(std::size_t(w) * h);
        stbtt_MakeGlyphBitmap(&face.info, coverage.data(), w, h, w, scale, scale, glyphIndex);
        // A radius of 2.5 gives 4: 3 for the outline rounded up, and 1 for the spread of the
        // bilinear sampling.
        int pad = quarterRadius > 0 ? int(std::ceil(quarterRadius / 4.0f)) + 1 : 0;
        if (pad > 0) {
            coverage = Grown(coverage, w, h, quarterRadius / 4.0f, pad);
            w += 2 * pad;
            h += 2 * pad;
            // Moving the origin back by the padding keeps the outline centred on the plain glyph.
            x0 -= pad;
            y0 -= pad;
        }
        int ax = 0, ay = 0;
        // The padding is reserved to the right and below but not drawn into. A failed glyph is not
        // cached, so it is tried again after BeginFrame has made room.
        if (!Allocate(w + kPadding, h + kPadding, ax, ay)) {
            atlasFull_ = true;
            return kEmpty;
        }
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                atlas_.rgba[(std::size_t(ay + row) * kAtlasSize + ax + col) * 4 + 3] = coverage[std::size_t(row) * w + col];
        ++atlas_.version;
        g.offsetX = x0;
        g.offsetY = y0;
        g.width = w;
        g.height = h;
        g.u0 = float(ax) / kAtlasSize;
        g.v0 = float(ay) / kAtlasSize;
        g.u1 = float(ax + w) / kAtlasSize;
        g.v1 = float(ay + h) / kAtlasSize;
    }
    return glyphs_.emplace(key, g).first->second;
}

void Font::BeginFrame() {
    // Emptying waits for this point because glyphs handed out during a frame still refer to their
    // place in the atlas.
    if (!atlasFull_) return;
    Log::Info("UI font atlas full: emptied and refilled from the next layout on");
    atlasFull_ = false;
    ++generation_;
    glyphs_.clear();
    shelves_.clear();
    // Restores the constructor's state, white with zero alpha, so no old coverage shows in the
    // gaps between new glyphs.
    std::fill(atlas_.rgba.begin(), atlas_.rgba.end(), 0xFF);
    for (std::size_t i = 3; i < atlas_.rgba.size(); i += 4) atlas_.rgba[i] = 0;
    ++atlas_.version;
}

}  // namespace engine::ui
