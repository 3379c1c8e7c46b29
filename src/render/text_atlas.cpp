/*
 * Decodes UTF-8 text, wraps and aligns it, and emits one textured quad per visible glyph. Metrics,
 * MeasureLine and Layout go through Find, which picks a face and looks for a baked glyph set; on a
 * miss, Bake rasterises that set into an atlas page. Layout then has BreakLines fill the shared
 * scratch `lines_` with byte ranges and widths, and walks those ranges again to place quads.
 * Baking can add or change pages, so a caller sees the pixels its quads refer to only by reading
 * `pages()` after the layout.
 */
#include "render/text_atlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/log.h"

namespace render {

namespace {

// Code points beyond Latin-1 that the game's texts are likely to hold: dashes, quotes, the
// bullet, the ellipsis, the euro sign, arrows and the replacement character.
constexpr std::array<int, 16> kExtraCodePoints{0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D,
                                               0x2022, 0x2026, 0x20AC, 0x2122, 0x2190, 0x2191,
                                               0x2192, 0x2193, 0x00D7, 0xFFFD};
// Both ranges are dense, so a lookup is a plain subtraction; 32 + 95 = 127 is the first code past
// the ASCII block, 160 + 96 = 256 the first past Latin-1.
constexpr int kAsciiFirst = 32, kAsciiCount = 95;   // ' ' .. '~'
constexpr int kLatinFirst = 160, kLatinCount = 96;  // no-break space .. 'ÿ'
// With half a pixel of slack, a line of 100.4 pixels stays whole in a 100 pixel rectangle, so
// small rounding differences don't cause a wrap.
constexpr float kWrapTolerance = 0.5f;              // pixels a line may overhang unwrapped

// Returns an empty vector both for a file that can't be opened and for an empty one; the
// constructor treats the two alike.
std::vector<unsigned char> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// `at` must be below `text.size()`, since the lead byte is read unchecked. Each path moves `at` on
// by at least one byte, which is what makes the callers' loops end. Example: E2 82 AC takes 2 from
// the lead, then (2 << 6) | 2 = 130, then (130 << 6) | 0x2C = 0x20AC, the euro sign.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07u;
    } else {
        // A continuation byte (10xxxxxx) without a lead, or a lead of F8 and above, ends up here.
        ++at;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text is caught before its missing bytes are read; only
    // the lead is consumed, so whatever follows is decoded afresh.
    if (at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return 0xFFFD;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        // Stepping past the lead alone keeps the byte that broke the sequence: in E2 41 the 'A' is
        // still read as itself on the next call.
        if ((next & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        value = (value << 6) | (next & 0x3Fu);
    }
    at += static_cast<std::size_t>(length);
    // Overlong forms and surrogates are malformed too.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // `kLeast` is indexed by sequence length and holds the smallest value that needs that many
    // bytes. C1 81 decodes to 0x41, which is below the 0x80 for two bytes, and so is refused.
    if (value < kLeast[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0xFFFD;
    }
    return value;
}

// `info` points into `data` instead of copying it, so the bytes must stay unchanged for as long as
// the face is used.
struct TextAtlas::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units
};

// One style at one whole pixel size, with all its glyphs on a single page, so `page` holds for
// each of them. The three arrays follow the three code point ranges that Bake packs, in the same
// order as their codes.
struct TextAtlas::GlyphSet {
    FontStyle style = FontStyle::Regular;
    int bakedPixels = 0;
    int page = 0;
    float ascent = 0, descent = 0, lineHeight = 0;  // at the baked size
    std::array<stbtt_packedchar, kAsciiCount> ascii{};
    std::array<stbtt_packedchar, kLatinCount> latin{};
    std::array<stbtt_packedchar, kExtraCodePoints.size()> extra{};

    const stbtt_packedchar& Glyph(char32_t code) const {
        if (code >= kAsciiFirst && code < kAsciiFirst + kAsciiCount)
            return ascii[code - kAsciiFirst];
        if (code >= kLatinFirst && code < kLatinFirst + kLatinCount)
            return latin[code - kLatinFirst];
        for (std::size_t i = 0; i < kExtraCodePoints.size(); ++i) {
            if (static_cast<char32_t>(kExtraCodePoints[i]) == code) return extra[i];
        }
        // '?' lies in the ASCII block, so this fallback always has an entry to return and the
        // reference is always valid.
        return ascii['?' - kAsciiFirst];
    }
    float Advance(char32_t code) const {
        // A tab is as wide as one space; there are no tab stops. Layout makes the same
        // substitution, and the two must agree or measured and drawn widths would differ.
        if (code == '\t') code = ' ';
        return Glyph(code).xadvance;
    }
};

// Owns the stb_truetype packing state of the page being filled. `open` tells whether `context` is
// between PackBegin and PackEnd, so that PackEnd runs just once for each begun page.
struct TextAtlas::Packer {
    stbtt_pack_context context{};
    bool open = false;
    ~Packer() {
        if (open) stbtt_PackEnd(&context);
    }
};

// A font that fails to load leaves its slot in `faces_` null and construction goes on; Find deals
// with the gap. Slot 0 is the regular face and slot 1 the bold one, matching the values of
// FontStyle.
TextAtlas::TextAtlas(const std::filesystem::path& regularFont,
                     const std::filesystem::path& boldFont)
    : packer_(std::make_unique<Packer>()) {
    const std::filesystem::path* files[2] = {&regularFont, &boldFont};
    for (int i = 0; i < 2; ++i) {
        auto face = std::make_unique<Face>();
        face->data = ReadFile(*files[i]);
        if (face->data.empty()) {
            engine::LogError("Couldn't read the font file '" + files[i]->string() + "'");
            continue;
        }
        // A font collection can hold several fonts; index 0 takes the first, and Bake passes the
        // same index, so metrics and glyphs come from one font.
        const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
            engine::LogError("The font file '" + files[i]->string() + "' holds no usable font");
            continue;
        }
        stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
        faces_[i] = std::move(face);
    }
    if (!faces_[0] && faces_[1]) {
        engine::LogWarning("The regular font is missing: all text is drawn with the bold one");
    }
}

TextAtlas::~TextAtlas() = default;

bool TextAtlas::hasFont() const {
    return faces_[0] || faces_[1];
}

// Returns null only when no face is loaded or baking fails. The caller multiplies all baked
// measures by `scaleOut`. A size of 12.4 bakes at 12 with scale 1; a size of 200 bakes at 128 with
// scale 200 / 128 = 1.5625.
TextAtlas::GlyphSet* TextAtlas::Find(FontStyle style, float pixelSize, float& scaleOut) {
    Face* face = faces_[static_cast<int>(style)].get();
    if (!face) {
        // Either style stands in for the other, so that some text always shows.
        style = style == FontStyle::Bold ? FontStyle::Regular : FontStyle::Bold;
        face = faces_[static_cast<int>(style)].get();
    }
    if (!face) return nullptr;
    const float size = std::max(pixelSize, 1.0f);
    const int baked = std::clamp(static_cast<int>(std::lround(size)), 1, kMaxBakedPixels);
    // Exact sizes draw texel for pixel; scaled ones only above the baked maximum.
    scaleOut = size > static_cast<float>(kMaxBakedPixels) ? size / static_cast<float>(baked) : 1;
    // `style` is the one left after substitution, so with a single font loaded both styles share
    // the same sets and nothing is baked twice.
    for (const auto& set : sets_) {
        if (set->style == style && set->bakedPixels == baked) return set.get();
    }
    return Bake(*face, style, baked);
}

TextAtlas::GlyphSet* TextAtlas::Bake(Face& face, FontStyle style, int bakedPixels) {
    auto set = std::make_unique<GlyphSet>();
    set->style = style;
    set->bakedPixels = bakedPixels;
    // Em mapping here has to match the em size given to the packer below, or line metrics and
    // glyphs would be scaled differently.
    const float unitsToPixels =
        stbtt_ScaleForMappingEmToPixels(&face.info, static_cast<float>(bakedPixels));
    set->ascent = static_cast<float>(face.ascent) * unitsToPixels;
    set->descent = static_cast<float>(face.descent) * unitsToPixels;
    set->lineHeight = static_cast<float>(face.ascent - face.descent + face.lineGap) * unitsToPixels;

    int extraCodes[kExtraCodePoints.size()];
    std::copy(kExtraCodePoints.begin(), kExtraCodePoints.end(), extraCodes);
    stbtt_pack_range ranges[3]{};
    // The macro negates the size, which is how stb_truetype tells an em size from an
    // ascent-to-descent height.
    const float emSize = STBTT_POINT_SIZE(static_cast<float>(bakedPixels));
    ranges[0].font_size = ranges[1].font_size = ranges[2].font_size = emSize;
    ranges[0].first_unicode_codepoint_in_range = kAsciiFirst;
    ranges[0].num_chars = kAsciiCount;
    ranges[0].chardata_for_range = set->ascii.data();
    ranges[1].first_unicode_codepoint_in_range = kLatinFirst;
    ranges[1].num_chars = kLatinCount;
    ranges[1].chardata_for_range = set->latin.data();
    ranges[2].array_of_unicode_codepoints = extraCodes;
    ranges[2].num_chars = static_cast<int>(kExtraCodePoints.size());
    ranges[2].chardata_for_range = set->extra.data();

    // Into the last page while it has room, else into a fresh one; a set that fills a whole
    // page alone can't be baked at all.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool fresh = !packer_->open;
        if (fresh) {
            // The packer keeps the address of the pixel buffer, so the page is put into `pages_`
            // first. Later growth of `pages_` moves the AtlasPage objects but leaves their buffers
            // where they are.
            pages_.push_back(
                {kPageSize, kPageSize,
                 std::vector<std::uint8_t>(static_cast<std::size_t>(kPageSize) * kPageSize), 0});
            if (!stbtt_PackBegin(&packer_->context, pages_.back().pixels.data(), kPageSize,
                                 kPageSize, 0, 1, nullptr)) {
                engine::LogError("Couldn't start a glyph atlas page");
                return nullptr;
            }
            packer_->open = true;
        }
        // Returns zero if even one glyph finds no room. The set's arrays may then be partly
        // filled; the second attempt writes all of them again for the new page.
        if (stbtt_PackFontRanges(&packer_->context, face.data.data(), 0, ranges, 3)) {
            set->page = static_cast<int>(pages_.size()) - 1;
            ++pages_.back().version;
            sets_.push_back(std::move(set));
            return sets_.back().get();
        }
        ++pages_.back().version;  // glyphs that did fit were drawn into it
        // The full page stays in `pages_` because earlier sets still refer to it; only the packing
        // state goes.
        stbtt_PackEnd(&packer_->context);
        packer_->open = false;
        if (fresh) break;
    }
    engine::LogError("Glyphs of " + std::to_string(bakedPixels) +
                     " pixels don't fit an atlas page");
    return nullptr;
}

FontMetrics TextAtlas::Metrics(FontStyle style, float pixelSize) {
    float scale = 1;
    const GlyphSet* set = Find(style, pixelSize, scale);
    if (!set) return {};
    return {set->ascent * scale, set->descent * scale, set->lineHeight * scale};
}

float TextAtlas::MeasureLine(std::string_view text, FontStyle style, float pixelSize) {
    float scale = 1;
    const GlyphSet* set = Find(style, pixelSize, scale);
    if (!set) return 0;
    float width = 0;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t code = NextCodePoint(text, at);
        if (code == '\n') break;
        if (code == '\r') continue;
        width += set->Advance(code) * scale;
    }
    return width;
}

// A zero or negative `maxWidth` turns wrapping off. At least one line always comes out, and a text
// ending in '\n' gets an empty last line. Offsets are bytes into `text`, so Layout must decode
// that same text.
void TextAtlas::BreakLines(std::string_view text, GlyphSet& set, float scale, float maxWidth) {
    lines_.clear();
    const bool wrap = maxWidth > 0;
    std::size_t lineStart = 0;
    std::size_t lastSpace = std::string_view::npos;
    float width = 0;
    float widthBeforeSpace = 0;
    float widthAfterSpace = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        const char32_t code = NextCodePoint(text, at);
        if (code == '\n') {
            lines_.push_back({lineStart, start, width});
            lineStart = at;
            width = 0;
            lastSpace = std::string_view::npos;
            continue;
        }
        if (code == '\r') continue;
        const float advance = set.Advance(code) * scale;
        if (code == ' ' || code == '\t') {
            // Remembers the latest break candidate with the width on either side of it, so a wrap
            // needs no second measurement.
            lastSpace = start;
            widthBeforeSpace = width;
            width += advance;
            widthAfterSpace = width;
            continue;
        }
        if (wrap && lastSpace != std::string_view::npos &&
            width + advance > maxWidth + kWrapTolerance) {
            // The line ends before the space and the next starts after it. With 15 pixel letters,
            // a 5 pixel space and a limit of 100, "aaaa bbbb" reaches 95 after the second b; the
            // third would make 110, so a line of width 60 is stored and 95 - 65 = 30 carries over
            // for "bb".
            lines_.push_back({lineStart, lastSpace, widthBeforeSpace});
            lineStart = lastSpace + 1;
            width -= widthAfterSpace;
            lastSpace = std::string_view::npos;
        }
        width += advance;
    }
    lines_.push_back({lineStart, text.size(), width});
}

void TextAtlas::Layout(std::string_view text, FontStyle style, float pixelSize, engine::Rect rect,
                       engine::TextAlignment alignment, std::vector<GlyphQuad>& out) {
    if (text.empty()) return;
    float scale = 1;
    GlyphSet* set = Find(style, pixelSize, scale);
    if (!set) return;
    BreakLines(text, *set, scale, rect.size.x);

    const float ascent = set->ascent * scale;
    const float descent = set->descent * scale;
    const float lineHeight = set->lineHeight * scale;
    // With ascent 10, descent -3 and line height 15, two lines take 13 + 15 = 28. Centred on y =
    // 100 the top is 114, and the baselines fall at 104 and 89.
    const float blockHeight = ascent - descent + lineHeight * static_cast<float>(lines_.size() - 1);
    const int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
    const int column = static_cast<int>(alignment) % 3;  // left, centre, right
    float top = rect.max().y;
    if (row == 1) top = rect.center().y + blockHeight / 2;
    if (row == 2) top = rect.min.y + blockHeight;
    const bool snap = scale == 1;  // texel for pixel: keep glyphs on whole pixels
    // Taken only after Find, since baking may grow `pages_` and invalidate references into it.
    const AtlasPage& page = pages_[static_cast<std::size_t>(set->page)];
    const float pageWidth = static_cast<float>(page.width);
    const float pageHeight = static_cast<float>(page.height);

    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        float baseline = top - ascent - lineHeight * static_cast<float>(i);
        float x = rect.min.x;
        if (column == 1) x = rect.center().x - line.width / 2;
        if (column == 2) x = rect.max().x - line.width;
        if (snap) {
            baseline = std::round(baseline);
            x = std::round(x);
        }
        for (std::size_t at = line.begin; at < line.end;) {
            char32_t code = NextCodePoint(text, at);
            if (code == '\r') continue;
            if (code == '\t') code = ' ';
            const stbtt_packedchar& glyph = set->Glyph(code);
            // Blank glyphs such as the space have no area on the page; they add no quad but still
            // advance the pen.
            if (glyph.x1 > glyph.x0 && glyph.y1 > glyph.y0) {
                GlyphQuad quad;
                // Each glyph is rounded on its own while `x` keeps its fractions, so rounding
                // errors don't add up along the line.
                const float left = snap ? std::round(x + glyph.xoff) : x + glyph.xoff * scale;
                quad.x0 = left;
                quad.x1 = left + (glyph.xoff2 - glyph.xoff) * scale;
                // stb_truetype measures offsets downwards from the baseline, hence the subtraction
                // to get y going up.
                quad.y1 = baseline - glyph.yoff * scale;
                quad.y0 = baseline - glyph.yoff2 * scale;
                quad.u0 = glyph.x0 / pageWidth;
                quad.u1 = glyph.x1 / pageWidth;
                quad.v0 = glyph.y1 / pageHeight;  // the quad's bottom is the glyph's last row
                quad.v1 = glyph.y0 / pageHeight;
                quad.page = set->page;
                out.push_back(quad);
            }
            x += glyph.xadvance * scale;
        }
    }
}

}  // namespace render
