// Glyph baking and text layout: metrics, alignment in a rectangle, line breaking, and the
// decoding of UTF-8, all without a display.

#include "render/text_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/log.h"
#include "render/interface_fonts.h"

namespace {

using engine::Rect;
using engine::TextAlignment;
using render::FontStyle;
using render::GlyphQuad;
using render::TextAtlas;

// Lays out text with real font files and checks the resulting glyph quads: where they land in a
// rectangle, how lines break, which part of the atlas they sample, and when atlas pages change.
// The fixture bakes a fresh TextAtlas for each test and skips the test when either font is absent,
// while the tests on missing fonts build their own atlas from paths that don't exist. Layout
// coordinates have y pointing up, so the top of a rectangle is its largest y. The last test needs
// no font and decodes UTF-8 directly.
const render::RendererOptions kFonts = render::FindInterfaceFonts();
const std::filesystem::path kRegular = kFonts.fontFile;
const std::filesystem::path kBold = kFonts.boldFontFile;

struct Box {
    // The box starts inside out, so the first glyph replaces all four sides. Each initializer
    // copies the member declared just before it, so the declaration order matters. With no glyphs
    // the box stays inverted.
    float left = std::numeric_limits<float>::max(), bottom = left;
    float right = -std::numeric_limits<float>::max(), top = right;
};

Box Around(const std::vector<GlyphQuad>& glyphs) {
    Box box;
    for (const GlyphQuad& g : glyphs) {
        box.left = std::min(box.left, g.x0);
        box.right = std::max(box.right, g.x1);
        box.bottom = std::min(box.bottom, g.y0);
        box.top = std::max(box.top, g.y1);
    }
    return box;
}

// The distinct baselines of a layout, told apart by the bottoms of its 'x' glyphs.
int LineCount(const std::vector<GlyphQuad>& glyphs) {
    std::vector<float> bottoms;
    for (const GlyphQuad& g : glyphs) {
        // Bottoms less than a pixel apart count as one line. This works for text made of one
        // letter, as in the line-breaking test; a letter with a descender, such as 'p', would be
        // counted as a line of its own.
        const bool seen = std::any_of(bottoms.begin(), bottoms.end(),
                                      [&](float y) { return std::abs(y - g.y0) < 1; });
        if (!seen) bottoms.push_back(g.y0);
    }
    return static_cast<int>(bottoms.size());
}

class TextAtlasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kRegular) || !std::filesystem::exists(kBold)) {
            // Skipping in SetUp also keeps the test body from running, so no test touches the
            // atlas_ pointer while it is null.
            GTEST_SKIP() << "DejaVu fonts (fonts-dejavu-core) are not installed";
        }
        atlas_ = std::make_unique<TextAtlas>(kRegular, kBold);
    }

    std::vector<GlyphQuad> Layout(const std::string& text, float size, Rect rect,
                                  TextAlignment alignment = TextAlignment::UpperLeft) {
        std::vector<GlyphQuad> glyphs;
        atlas_->Layout(text, FontStyle::Regular, size, rect, alignment, glyphs);
        return glyphs;
    }

    std::unique_ptr<TextAtlas> atlas_;
};

TEST_F(TextAtlasTest, MetricsFollowTheFontSize) {
    const render::FontMetrics small = atlas_->Metrics(FontStyle::Regular, 20);
    const render::FontMetrics large = atlas_->Metrics(FontStyle::Regular, 40);
    EXPECT_GT(small.ascent, 0);
    EXPECT_LT(small.descent, 0);
    // DejaVu Sans spans a little more than its em from ascender to descender.
    EXPECT_NEAR(small.lineHeight, 20 * 1.164f, 1.0f);
    EXPECT_NEAR(large.lineHeight, 2 * small.lineHeight, 0.01f);
    // Widths must scale with the size, so rounding while measuring would show up as a difference
    // here.
    EXPECT_NEAR(atlas_->MeasureLine("HUNT", FontStyle::Regular, 40),
                2 * atlas_->MeasureLine("HUNT", FontStyle::Regular, 20), 0.01f);
    EXPECT_GT(atlas_->MeasureLine("HUNT", FontStyle::Bold, 40),
              atlas_->MeasureLine("HUNT", FontStyle::Regular, 40));
    // Measuring stops at the newline: the longer "cdef" on the second line must not count.
    EXPECT_FLOAT_EQ(atlas_->MeasureLine("ab\ncdef", FontStyle::Regular, 20),
                    atlas_->MeasureLine("ab", FontStyle::Regular, 20));
}

TEST_F(TextAtlasTest, AlignmentPlacesTheTextInItsRectangle) {
    const Rect rect{{100, 50}, {600, 200}};
    const float size = 32;
    const float width = atlas_->MeasureLine("Hunt 2 deer", FontStyle::Regular, size);
    const render::FontMetrics metrics = atlas_->Metrics(FontStyle::Regular, size);
    struct Case {
        TextAlignment alignment;
        float expectedLeft;      // pen start, give or take the first glyph's side bearing
        float expectedBaseline;  // give or take a pixel of rounding
    };
    // The rectangle runs from y 50 to 250, so its centre is 150. Descent is negative, which makes
    // ascent minus descent the full text height; half of it above the centre is the top of the
    // line, and the baseline lies one ascent below that. With an ascent of 30 and a descent of -8
    // this gives 150 + 19 - 30 = 139.
    const float middleBaseline = 150 + (metrics.ascent - metrics.descent) / 2 - metrics.ascent;
    const Case cases[] = {
        {TextAlignment::UpperLeft, 100, 250 - metrics.ascent},
        {TextAlignment::UpperCenter, 400 - width / 2, 250 - metrics.ascent},
        {TextAlignment::UpperRight, 700 - width, 250 - metrics.ascent},
        {TextAlignment::MiddleLeft, 100, middleBaseline},
        {TextAlignment::MiddleCenter, 400 - width / 2, middleBaseline},
        {TextAlignment::MiddleRight, 700 - width, middleBaseline},
        {TextAlignment::LowerLeft, 100, 50 - metrics.descent},
        {TextAlignment::LowerCenter, 400 - width / 2, 50 - metrics.descent},
        {TextAlignment::LowerRight, 700 - width, 50 - metrics.descent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        const auto glyphs = Layout("Hunt 2 deer", size, rect, c.alignment);
        // Stops this case if the count is wrong, because glyphs[0] is read below and must be the
        // 'H'.
        ASSERT_EQ(glyphs.size(), 9u);  // spaces draw nothing
        const Box box = Around(glyphs);
        EXPECT_NEAR(box.left, c.expectedLeft, 4);
        // 'H' sits on the baseline.
        EXPECT_NEAR(glyphs[0].y0, c.expectedBaseline, 1.6f);
        EXPECT_LE(box.top, rect.max().y + 1);
        EXPECT_GE(box.bottom, rect.min.y - 1);
    }
}

TEST_F(TextAtlasTest, GlyphsSitOnWholePixelsAtBakedSizes) {
    // The rectangle starts at a fractional position on purpose: whole coordinates can then come
    // only from rounding in the layout, not from the input.
    for (const GlyphQuad& g : Layout("Level 10", 28, {{10.3f, 20.6f}, {300, 60}})) {
        EXPECT_FLOAT_EQ(g.x0, std::round(g.x0));
        EXPECT_FLOAT_EQ(g.y0, std::round(g.y0));
        EXPECT_GE(g.u0, 0);
        EXPECT_LE(g.u1, 1);
        EXPECT_LT(g.u0, g.u1);
        EXPECT_GT(g.v1, 0);
        EXPECT_LT(g.v1, g.v0);  // the atlas runs top row first; the quad's top is y1
    }
}

TEST_F(TextAtlasTest, LinesBreakAtNewlinesAndWhereTheRectangleEnds) {
    struct Case {
        const char* name;
        std::string text;
        float width;
        int lines;
    };
    // The trailing space is part of the measured word, so 1.5 words of width hold one word but not
    // two, and 2.2 hold two but not three. Three words therefore take three lines in the first
    // case, and four words take two lines in the second.
    const float word = atlas_->MeasureLine("wwww ", FontStyle::Regular, 20);
    const Case cases[] = {
        {"one line", "wwww wwww wwww", 1000, 1},
        {"newlines", "wwww\nwwww\nwwww", 1000, 3},
        {"wrapped at spaces", "wwww wwww wwww", word * 1.5f, 3},
        {"two words a line", "wwww wwww wwww wwww", word * 2.2f, 2},
        {"a long word overflows", "wwwwwwwwwwwwwwww", word, 1},
        {"no width: no wrapping", "wwww wwww wwww", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto glyphs = Layout(c.text, 20, {{0, 0}, {c.width, 300}});
        EXPECT_EQ(LineCount(glyphs), c.lines);
        // One-line cases are left out because the long word is meant to run past the right edge,
        // and a width of 0 turns wrapping off.
        if (c.width > 0 && c.lines > 1) {
            EXPECT_LE(Around(glyphs).right, c.width + 1);
        }
    }
}

TEST_F(TextAtlasTest, MissingCharactersDrawAsQuestionMarks) {
    const auto unknown = Layout("\xE4\xB8\xAD", 24, {{0, 0}, {100, 40}});  // a CJK character
    const auto question = Layout("?", 24, {{0, 0}, {100, 40}});
    // The three bytes form one character, so they must give one replacement glyph, not three.
    ASSERT_EQ(unknown.size(), 1u);
    ASSERT_EQ(question.size(), 1u);
    // Equal atlas coordinates show that both texts draw the very same baked glyph.
    EXPECT_FLOAT_EQ(unknown[0].u0, question[0].u0);
    EXPECT_FLOAT_EQ(unknown[0].v0, question[0].v0);
    // Latin-1 and the euro sign are baked.
    EXPECT_NE(Layout("\xC3\xA9", 24, {{0, 0}, {100, 40}})[0].u0, question[0].u0);
    EXPECT_NE(Layout("\xE2\x82\xAC", 24, {{0, 0}, {100, 40}})[0].u0, question[0].u0);
}

TEST_F(TextAtlasTest, LargeSizesAreScaledFromTheLargestBakedOne) {
    const auto baked = Layout("M", TextAtlas::kMaxBakedPixels, {{0, 0}, {1000, 1000}});
    // Twice the largest baked size must reuse the same atlas glyph, seen in the equal u0 below,
    // and stretch its quad to double the width.
    const auto doubled = Layout("M", 2 * TextAtlas::kMaxBakedPixels, {{0, 0}, {1000, 1000}});
    ASSERT_EQ(baked.size(), 1u);
    ASSERT_EQ(doubled.size(), 1u);
    EXPECT_NEAR(doubled[0].x1 - doubled[0].x0, 2 * (baked[0].x1 - baked[0].x0), 0.01f);
    EXPECT_FLOAT_EQ(doubled[0].u0, baked[0].u0);
}

TEST_F(TextAtlasTest, GlyphSetsShareAtlasPagesAndBumpTheirVersion) {
    Layout("a", 20, {{0, 0}, {100, 100}});
    ASSERT_EQ(atlas_->pages().size(), 1u);
    // The version is copied as a number, since later layouts change the page it is read from.
    const unsigned before = atlas_->pages()[0].version;
    Layout("a", 20, {{0, 0}, {100, 100}});
    EXPECT_EQ(atlas_->pages()[0].version, before);  // the same size is baked once
    // Forty new sizes are baked here. The rectangle is only one pixel wide and high, as the test
    // needs the baking and not the placement.
    for (int size = 21; size <= 60; ++size) Layout("a", static_cast<float>(size), {{0, 0}, {1, 1}});
    EXPECT_GT(atlas_->pages()[0].version, before);
    // A page holds one element per pixel, and its size doesn't grow with the number of glyphs
    // baked into it.
    EXPECT_EQ(atlas_->pages()[0].pixels.size(),
              static_cast<std::size_t>(TextAtlas::kPageSize) * TextAtlas::kPageSize);
}

TEST(TextAtlasFontsTest, MissingFontsAreReportedAndLayNothingOut) {
    // The capture must exist before the atlas is constructed, because both errors are counted
    // before any text is measured or laid out.
    engine::LogCapture log;
    TextAtlas atlas("/nonexistent/regular.ttf", "/nonexistent/bold.ttf");
    EXPECT_FALSE(atlas.hasFont());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "font file"), 2);
    std::vector<GlyphQuad> glyphs;
    atlas.Layout("HUNT", FontStyle::Regular, 32, {{0, 0}, {100, 50}}, TextAlignment::UpperLeft,
                 glyphs);
    EXPECT_TRUE(glyphs.empty());
    EXPECT_EQ(atlas.MeasureLine("HUNT", FontStyle::Bold, 32), 0);
}

TEST(TextAtlasFontsTest, EitherStyleStandsInForAMissingOne) {
    if (!std::filesystem::exists(kRegular)) GTEST_SKIP() << "DejaVu Sans is not installed";
    engine::LogCapture log;
    TextAtlas atlas(kRegular, "/nonexistent/bold.ttf");
    EXPECT_TRUE(atlas.hasFont());
    // With both fonts present bold is wider than regular, so equal widths show that the regular
    // font is being used for both styles.
    EXPECT_FLOAT_EQ(atlas.MeasureLine("HUNT", FontStyle::Bold, 32),
                    atlas.MeasureLine("HUNT", FontStyle::Regular, 32));
}

TEST(Utf8Test, CodePointsAreDecodedAndMalformedBytesReplaced) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<char32_t> expected;
    };
    // Decoding joins the payload bits of each byte: E2 82 AC gives 0x2000 + 0x80 + 0x2C = 0x20AC.
    // A sequence cut off by the end of the text yields one replacement per byte, but a complete
    // overlong or surrogate sequence yields a single one. Some literals are split because a hex
    // escape would otherwise swallow the following 'a' or 'b' as another digit.
    const Case cases[] = {
        {"ascii", "Hi!", {'H', 'i', '!'}},
        {"two bytes", "\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
        {"three bytes", "\xE2\x82\xAC", {0x20AC}},
        {"four bytes", "\xF0\x9F\xA6\x8C", {0x1F98C}},
        {"stray continuation",
         "a\x80"
         "b",
         {'a', 0xFFFD, 'b'}},
        {"cut short", "a\xE2\x82", {'a', 0xFFFD, 0xFFFD}},
        {"overlong", "\xC0\xAF", {0xFFFD}},
        {"surrogate", "\xED\xA0\x80", {0xFFFD}},
        {"bad lead",
         "\xFF"
         "a",
         {0xFFFD, 'a'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char32_t> decoded;
        // The loop has no increment of its own: NextCodePoint moves `at` forward, and must do so
        // even on malformed bytes or the loop would never end.
        for (std::size_t at = 0; at < c.text.size();) {
            decoded.push_back(render::NextCodePoint(c.text, at));
        }
        EXPECT_EQ(decoded, c.expected);
    }
}

}  // namespace
