// Private to the renderer (its tests aside): glyphs for interface text.
#pragma once
// Glyphs for interface text: the font files baked with stb_truetype into single-channel atlas
// pages, one glyph set per font style and pixel size, and the layout of a text in a rectangle.
// No OpenGL here, so layout is testable without a display: the GL side uploads the pages and
// re-uploads a page whenever its version changes.
//
// Coordinates are pixels with y going up, as the interface model's screen rectangles are.
// Glyph sets are baked on first use; their pages are never freed while the atlas lives.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/ui/text.h"

namespace render {

enum class FontStyle { Regular = 0, Bold = 1 };

// One glyph ready to draw: a screen quad (y up) and where it lies in an atlas page.
struct GlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // lower-left and upper-right corners, pixels
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates matching (x0, y0) and (x1, y1)
    int page = 0;
};

struct FontMetrics {
    float ascent = 0;      // baseline to the top of the tallest glyphs, pixels (positive)
    float descent = 0;     // baseline to the bottom of the lowest glyphs, pixels (negative)
    float lineHeight = 0;  // baseline to baseline
};

struct AtlasPage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // coverage, one byte per pixel, top row first
    unsigned version = 0;              // grows whenever glyphs are added to the page
};

class TextAtlas {
  public:
    // Sizes above this are drawn from the glyphs baked at this size, scaled up: large titles
    // on large screens would otherwise fill pages with a handful of glyphs.
    static constexpr int kMaxBakedPixels = 128;
    static constexpr int kPageSize = 2048;

    // Reads the font files. A file that can't be read or isn't a font is logged as an error;
    // the bold style then falls back to the regular one, and without a regular font no text is
    // laid out at all.
    TextAtlas(const std::filesystem::path& regularFont, const std::filesystem::path& boldFont);
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    bool hasFont() const;

    // `pixelSize` is the font size in screen pixels (the em height, as the interface gives font
    // sizes); sizes below 1 read as 1.
    FontMetrics Metrics(FontStyle style, float pixelSize);
    // The advance width of one line of UTF-8 text ('\n' ends the measurement).
    float MeasureLine(std::string_view text, FontStyle style, float pixelSize);

    // Lays out UTF-8 text in `rect` with `alignment` and appends its glyphs to `out` (which is
    // not cleared). Lines break at '\n', and also at spaces where a line would grow wider than
    // the rectangle; a single word wider than the rectangle overflows it, as do lines that don't
    // fit its height. Characters the atlas lacks draw as '?'.
    void Layout(std::string_view text, FontStyle style, float pixelSize, engine::Rect rect,
                engine::TextAlignment alignment, std::vector<GlyphQuad>& out);

    const std::vector<AtlasPage>& pages() const { return pages_; }

  private:
    struct Face;
    struct GlyphSet;
    struct Line {
        std::size_t begin = 0, end = 0;  // byte range in the text
        float width = 0;
    };

    GlyphSet* Find(FontStyle style, float pixelSize, float& scaleOut);
    GlyphSet* Bake(Face& face, FontStyle style, int bakedPixels);
    void BreakLines(std::string_view text, GlyphSet& set, float scale, float maxWidth);

    std::unique_ptr<Face> faces_[2];
    std::vector<std::unique_ptr<GlyphSet>> sets_;
    std::vector<AtlasPage> pages_;
    struct Packer;
    std::unique_ptr<Packer> packer_;  // packs into the last page
    std::vector<Line> lines_;         // scratch of Layout, kept to reuse its storage
};

// The next Unicode code point of UTF-8 `text` from byte `at`, advancing `at`; malformed bytes
// read as U+FFFD one byte at a time.
char32_t NextCodePoint(std::string_view text, std::size_t& at);

}  // namespace render
