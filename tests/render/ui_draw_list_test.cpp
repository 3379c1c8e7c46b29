// The interface as quads: which elements are drawn, in what order, where, and with what shape,
// from the engine's canvases, without a display.

#include "render/ui_draw_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "platform/text_kit.h"
#include "platform/touch_controls.h"
#include "render/interface_fonts.h"
#include "support/engine_fixture.h"
#include "support/ui_scene.h"

namespace {

using engine::Color;
using engine::Rect;
using render::UiShape;
using render::UiVertex;
using testing_support::AddCanvas;
using testing_support::AddElement;

// Looked up once at program start. The two paths below copy from it, and constants in one source
// file are initialized from top to bottom, so it has to stay above them. Each fixture builds its
// atlas from these paths; where no font was found, the text tests skip and the others still run.
const render::RendererOptions kFonts = render::FindInterfaceFonts();
const std::filesystem::path kRegular = kFonts.fontFile;
const std::filesystem::path kBold = kFonts.boldFontFile;

// One quad of the list, read back from its six vertices.
struct Quad {
    Rect pixels;
    // How much of the shape the quad shows, running from 0 to 1 across a whole one. An image
    // filled to a quarter has a uv width of 0.25.
    Rect uv;
    Color color;
    UiShape shape;
    float width, height;  // the whole shape's size
};

// Each quad is two triangles, six vertices. Two opposite corners are enough to recover an upright
// rectangle, but not a turned one, so the test of the turned arrow reads the vertices itself.
// Colour, shape and size are taken from the first vertex alone.
std::vector<Quad> Quads(const render::UiDrawList& list) {
    std::vector<Quad> quads;
    const auto& v = list.vertices();
    // Written as i + 5 < size because size() - 6 would wrap round to a huge number on an empty
    // list. With 18 vertices it stops after the quad at 12.
    for (std::size_t i = 0; i + 5 < v.size(); i += 6) {
        const UiVertex& low = v[i];       // lower-left corner
        const UiVertex& high = v[i + 2];  // upper-right corner
        quads.push_back({{{low.x, low.y}, {high.x - low.x, high.y - low.y}},
                         {{low.u, low.v}, {high.u - low.u, high.v - low.v}},
                         {low.r, low.g, low.b, low.a},
                         static_cast<UiShape>(low.shape),
                         low.width,
                         low.height});
    }
    return quads;
}

// An 800 × 600 screen, so that a default canvas has scale 1 and canvas units are pixels.
class UiDrawListTest : public testing_support::EngineTest {
  protected:
    // The list is built on the atlas, so atlas_ must be declared before list_: members are
    // constructed in the order of their declaration and destroyed in reverse.
    UiDrawListTest() : atlas_(kRegular, kBold), list_(atlas_) {
        runtime().application().SetScreenSize(800, 600);
    }

    // The place is a lower-left corner and a size, measured from the parent's own lower-left
    // corner. The tests give their images different colours so that each quad can be told apart in
    // the finished list.
    engine::Image& AddImage(engine::Object& parent, const std::string& name, Rect place,
                            Color color, const std::string& sprite = {}) {
        auto& image = AddElement(parent, name, place).object().AddComponent<engine::Image>();
        image.color = color;
        image.sprite = sprite;
        return image;
    }
    // Width and height are those of the drawable, while the interface's screen stays at 800 by
    // 600. The quads returned are copies, so a test can keep them and compare them after the next
    // Build has overwritten the list.
    std::vector<Quad> Build(int width = 800, int height = 600) {
        list_.Build(runtime(), width, height);
        return Quads(list_);
    }

    render::TextAtlas atlas_;
    render::UiDrawList list_;
};

// Compares corner and size with a small tolerance, because canvas scaling and layout are float
// arithmetic.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(actual.size.x, expected.size.x, 1e-3f);
    EXPECT_NEAR(actual.size.y, expected.size.y, 1e-3f);
}

// The on-screen buttons with a picture of their own have separate shapes, and any other name of
// that family, such as button_other, falls back to a disc. A name that fits nothing still draws,
// as a rounded rectangle, so an unknown sprite does not make an element vanish.
TEST(SpriteShapeTest, KnownNamesPickTheirShapesAndOthersARoundedRectangle) {
    const std::pair<const char*, UiShape> cases[] = {
        {"", UiShape::Rect},
        {"bar", UiShape::Pill},
        {"coin", UiShape::Coin},
        {"lock", UiShape::Lock},
        {"crosshair_white", UiShape::Crosshair},
        {"crosshair_red", UiShape::Crosshair},
        {"stick_base", UiShape::Ring},
        {"button_fire", UiShape::FireButton},
        {"button_jump", UiShape::JumpButton},
        {"button_crouch", UiShape::CrouchButton},
        {"button_other", UiShape::Disc},
        {"animal_deer", UiShape::Animal},
        {"gun_0", UiShape::Gun},
        {"arrow", UiShape::Arrow},
        {"look_pad", UiShape::RoundedRect},
        {"anything else", UiShape::RoundedRect},
    };
    for (const auto& [sprite, shape] : cases) {
        EXPECT_EQ(render::ShapeOfSprite(sprite), shape) << sprite;
    }
}

TEST_F(UiDrawListTest, CanvasesDrawBySortOrderAndElementsInHierarchyOrder) {
    // The top canvas is created first on purpose: if creation order decided, it would be drawn
    // first and end up underneath. The two canvases that share order 1 keep the order in which
    // they were made.
    engine::Canvas& top = AddCanvas(runtime(), "Top", 2);
    engine::Canvas& bottom = AddCanvas(runtime(), "Bottom", 1);
    engine::Canvas& alsoBottom = AddCanvas(runtime(), "AlsoBottom", 1);
    auto& panel = AddImage(top.object(), "Panel", {{0, 0}, {10, 10}}, {1, 0, 0, 1});
    AddImage(panel.object(), "Child", {{0, 0}, {5, 5}}, {0, 1, 0, 1});
    AddImage(top.object(), "Sibling", {{0, 0}, {5, 5}}, {0, 0, 1, 1});
    AddImage(bottom.object(), "Under", {{0, 0}, {5, 5}}, {0.5f, 0, 0, 1});
    AddImage(alsoBottom.object(), "AlsoUnder", {{0, 0}, {5, 5}}, {0.25f, 0, 0, 1});

    const auto quads = Build();
    ASSERT_EQ(quads.size(), 5u);
    // Red and green together name the images in drawing order: Under, AlsoUnder, Panel, its Child,
    // then Sibling. The child comes before the panel's sibling because a whole branch is drawn
    // before the next begins. Child and Sibling both have red 0, so green tells them apart.
    const float reds[] = {0.5f, 0.25f, 1, 0, 0};
    const float greens[] = {0, 0, 0, 1, 0};
    for (std::size_t i = 0; i < quads.size(); ++i) {
        EXPECT_FLOAT_EQ(quads[i].color.r, reds[i]) << i;
        EXPECT_FLOAT_EQ(quads[i].color.g, greens[i]) << i;
    }
}

// Each image but the last fails for a single reason: its object is inactive, its component is
// disabled, its alpha is 0, it has no width, it is filled to 0, or its canvas is disabled. A count
// of one quad therefore checks all the reasons together, and the rectangle shows that the right
// image was left.
TEST_F(UiDrawListTest, HiddenElementsAreLeftOut) {
    engine::Canvas& canvas = AddCanvas(runtime(), "Canvas");
    AddImage(canvas.object(), "Inactive", {{0, 0}, {10, 10}}, {1, 0, 0, 1})
        .object()
        .SetActive(false);
    AddImage(canvas.object(), "Disabled", {{0, 0}, {10, 10}}, {1, 0, 0, 1}).SetEnabled(false);
    AddImage(canvas.object(), "Clear", {{0, 0}, {10, 10}}, {1, 0, 0, 0});
    AddImage(canvas.object(), "NoArea", {{0, 0}, {0, 10}}, {1, 0, 0, 1});
    auto& empty = AddImage(canvas.object(), "Empty", {{0, 0}, {10, 10}}, {1, 0, 0, 1});
    empty.type = engine::ImageType::Filled;
    empty.SetFillAmount(0);
    engine::Canvas& off = AddCanvas(runtime(), "Off");
    AddImage(off.object(), "OnADisabledCanvas", {{0, 0}, {10, 10}}, {1, 0, 0, 1});
    off.SetEnabled(false);
    AddImage(canvas.object(), "Shown", {{1, 2}, {3, 4}}, {0, 1, 0, 1});

    const auto quads = Build();
    ASSERT_EQ(quads.size(), 1u);
    ExpectRect(quads[0].pixels, {{1, 2}, {3, 4}});
    EXPECT_EQ(quads[0].shape, UiShape::Rect);
}

// A fill cuts the rectangle and the uv by the same share, so the shape is cropped and not
// squeezed. Across keeps a quarter of its 200 pixels, 50, from the left; Up keeps half of its 200,
// 100, from the bottom.
TEST_F(UiDrawListTest, FilledImagesShowOnlyTheirFillAmount) {
    engine::Canvas& canvas = AddCanvas(runtime(), "Canvas");
    auto& across =
        AddImage(canvas.object(), "Across", {{100, 100}, {200, 20}}, {1, 1, 1, 1}, "bar");
    across.type = engine::ImageType::Filled;
    across.SetFillAmount(0.25f);
    auto& up = AddImage(canvas.object(), "Up", {{0, 0}, {20, 200}}, {1, 1, 1, 1});
    up.type = engine::ImageType::Filled;
    up.fillMethod = engine::FillMethod::Vertical;
    up.SetFillAmount(0.5f);
    auto& simple = AddImage(canvas.object(), "Simple", {{0, 0}, {50, 50}}, {1, 1, 1, 1});
    simple.SetFillAmount(0.5f);  // only filled images are cut

    const auto quads = Build();
    ASSERT_EQ(quads.size(), 3u);
    ExpectRect(quads[0].pixels, {{100, 100}, {50, 20}});
    ExpectRect(quads[0].uv, {{0, 0}, {0.25f, 1}});
    EXPECT_FLOAT_EQ(quads[0].width, 200);  // the pill keeps its whole shape, cut at the fill
    EXPECT_EQ(quads[0].shape, UiShape::Pill);
    ExpectRect(quads[1].pixels, {{0, 0}, {20, 100}});
    ExpectRect(quads[1].uv, {{0, 0}, {1, 0.5f}});
    ExpectRect(quads[2].pixels, {{0, 0}, {50, 50}});
}

TEST_F(UiDrawListTest, PicturesOfTheStoreDrawInBatchesOfTheirOwn) {
    engine::Picture picture;
    picture.width = picture.height = 2;
    // Two by two pixels of four bytes each make the 16 bytes.
    picture.rgba.assign(16, 200);
    // The image has to use the name the store hands back as its sprite. A name that merely looks
    // like one, as the Unknown image has, must not be drawn as a picture.
    const std::string icon = runtime().pictures().Put("icon_0", picture);
    engine::Canvas& canvas = AddCanvas(runtime(), "Canvas");
    AddImage(canvas.object(), "Before", {{0, 0}, {10, 10}}, {1, 1, 1, 1});
    AddImage(canvas.object(), "Icon", {{20, 20}, {64, 64}}, {1, 1, 1, 1}, icon);
    AddImage(canvas.object(), "After", {{0, 0}, {10, 10}}, {1, 1, 1, 1});
    AddImage(canvas.object(), "Unknown", {{0, 0}, {10, 10}}, {1, 1, 1, 1}, "picture:none");

    const auto quads = Build();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[1].shape, UiShape::Picture);
    ExpectRect(quads[1].pixels, {{20, 20}, {64, 64}});
    EXPECT_NE(quads[3].shape, UiShape::Picture) << "a name the store never gave out";
    // A picture needs its own texture, so its quad cannot share a batch with the shapes before and
    // after it. The loop skips batches without a picture and expects exactly one with it, holding
    // the six vertices of a single quad.
    std::size_t withPicture = 0;
    for (const render::UiBatch& batch : list_.batches()) {
        if (!batch.picture) continue;
        ++withPicture;
        EXPECT_EQ(batch.picture, runtime().pictures().Find(icon));
        EXPECT_EQ(batch.count, 6u) << "the picture's quad alone";
    }
    EXPECT_EQ(withPicture, 1u);
}

// A turned element (the tutorial's arrow) turns its own quad about its pivot, corner by corner,
// and leaves its children's placement alone.
TEST_F(UiDrawListTest, ATurnedElementTurnsItsQuadAboutItsPivot) {
    engine::Canvas& canvas = AddCanvas(runtime(), "Canvas");
    auto& arrow = AddImage(canvas.object(), "Arrow", {{100, 200}, {40, 20}}, {1, 1, 1, 1}, "arrow");
    auto* rect = arrow.object().GetComponent<engine::RectTransform>();
    // Moving the pivot to the centre changes what anchoredPosition refers to, so the position is
    // set anew to (100 + 20, 200 + 10). Otherwise the arrow would shift and the corners worked out
    // below would not fit.
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {120, 210};  // the same place, now about its centre
    AddImage(arrow.object(), "Child", {{0, 0}, {4, 4}}, {0, 1, 0, 1});
    rect->SetUp({-1, 0});  // pointing left: a quarter turn anticlockwise

    list_.Build(runtime(), 800, 600);
    const auto& v = list_.vertices();
    // Two quads, the arrow's and its child's. The vertices are read directly because a turned
    // quad's corners no longer give its width and height.
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(static_cast<UiShape>(v[0].shape), UiShape::Arrow);
    // The lower-left corner (100, 200) turns about the centre (120, 210) to (130, 190), the
    // upper-right one (140, 220) to (110, 230); the shape keeps its own size.
    EXPECT_NEAR(v[0].x, 130, 1e-3);
    EXPECT_NEAR(v[0].y, 190, 1e-3);
    EXPECT_NEAR(v[2].x, 110, 1e-3);
    EXPECT_NEAR(v[2].y, 230, 1e-3);
    // On the screen the turned arrow is 20 wide and 40 high, but the size passed on is still the
    // unturned 40 by 20, so that the shape is drawn in its own proportions.
    EXPECT_FLOAT_EQ(v[0].width, 40);
    EXPECT_FLOAT_EQ(v[0].height, 20);
    const auto quads = Quads(list_);
    ExpectRect(quads[1].pixels, {{100, 200}, {4, 4}});

    const struct {
        engine::Vector2 direction;
        float degrees;
    } turns[] = {{{0, 1}, 0}, {{-1, 0}, 90}, {{0, -1}, 180}, {{1, 0}, -90}, {{0, 0}, 0}};
    for (const auto& t : turns) {
        rect->SetUp(t.direction);
        // The remainder brings the difference into -180 to 180, so -90 and 270, or 180 and -180,
        // count as the same turn. The zero direction comes last, after a turn of -90, which shows
        // that it sets the rotation back to 0 and does not just keep the old one.
        EXPECT_NEAR(std::remainder(rect->rotation - t.degrees, 360.0f), 0, 1e-3)
            << t.direction.x << "," << t.direction.y;
    }
}

// The drawable is twice the 800 by 600 screen in both directions, so position and size both
// double: x 100 becomes 200 and a width of 200 becomes 400.
TEST_F(UiDrawListTest, TheInterfaceIsStretchedToTheDrawable) {
    engine::Canvas& canvas = AddCanvas(runtime(), "Canvas");
    AddImage(canvas.object(), "Panel", {{100, 50}, {200, 100}}, {1, 1, 1, 1});
    const auto quads = Build(1600, 1200);
    ASSERT_EQ(quads.size(), 1u);
    ExpectRect(quads[0].pixels, {{200, 100}, {400, 200}});
}

// A button can be out of use in two ways, by a disabled component or by interactable being false,
// and both must look the same kind of grey. The exact shade is left open, but alpha must stay 1:
// the button is darkened, not faded.
TEST_F(UiDrawListTest, ButtonsThatCantBePressedAreGreyed) {
    engine::Canvas& canvas = AddCanvas(runtime(), "Canvas");
    auto& live = AddImage(canvas.object(), "Live", {{0, 0}, {10, 10}}, {1, 1, 1, 1});
    live.object().AddComponent<engine::Button>();
    auto& locked = AddImage(canvas.object(), "Locked", {{0, 0}, {10, 10}}, {1, 1, 1, 1});
    locked.object().AddComponent<engine::Button>().SetEnabled(false);
    auto& frozen = AddImage(canvas.object(), "Frozen", {{0, 0}, {10, 10}}, {1, 1, 1, 1});
    frozen.object().AddComponent<engine::Button>().interactable = false;

    const auto quads = Build();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[0].color.r, 1);
    EXPECT_LT(quads[1].color.r, 1);
    EXPECT_LT(quads[2].color.r, 1);
    EXPECT_FLOAT_EQ(quads[1].color.a, 1);
}

TEST_F(UiDrawListTest, SlidersShowTheirFillUpToTheHandle) {
    engine::Canvas& canvas = AddCanvas(runtime(), "Canvas");
    struct Case {
        engine::SliderDirection direction;
        Rect place;
        bool vertical, reversed;
    };
    const Case cases[] = {
        {engine::SliderDirection::LeftToRight, {{100, 100}, {400, 40}}, false, false},
        {engine::SliderDirection::RightToLeft, {{100, 100}, {400, 40}}, false, true},
        {engine::SliderDirection::BottomToTop, {{100, 100}, {40, 400}}, true, false},
        {engine::SliderDirection::TopToBottom, {{100, 100}, {40, 400}}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        // A new slider for each direction, switched off again at the end of the round. Without
        // that the next Build would also return the earlier sliders' quads and the count of two
        // would fail.
        engine::Object& object = AddElement(canvas.object(), "Slider", c.place).object();
        auto& slider = object.AddComponent<engine::Slider>();
        slider.direction = c.direction;
        slider.SetValue(0.25f);
        const auto quads = Build();
        ASSERT_EQ(quads.size(), 2u);
        const Quad& fill = quads[0];
        const Quad& knob = quads[1];
        EXPECT_EQ(fill.shape, UiShape::Pill);
        EXPECT_EQ(knob.shape, UiShape::Knob);
        // The fill is measured against its own whole length and not the slider's rectangle, so the
        // track may be inset without breaking the test.
        const float length = c.vertical ? fill.height : fill.width;
        const float filled = c.vertical ? fill.pixels.size.y : fill.pixels.size.x;
        EXPECT_NEAR(filled, 0.25f * length, 1e-3f);
        // The end that moves with the value. A reversed slider fills from the right or the top, so
        // its moving end is the minimum edge; otherwise it is the maximum. The knob has to be
        // centred there, whichever way the slider runs.
        const float fillEnd = c.vertical ? (c.reversed ? fill.pixels.min.y : fill.pixels.max().y)
                                         : (c.reversed ? fill.pixels.min.x : fill.pixels.max().x);
        const float knobCentre = c.vertical ? knob.pixels.center().y : knob.pixels.center().x;
        EXPECT_NEAR(knobCentre, fillEnd, 1e-3f);
        // The fill stays inside the slider's rectangle.
        EXPECT_GE(fill.pixels.min.x, c.place.min.x);
        EXPECT_LE(fill.pixels.max().y, c.place.max().y);
        object.SetActive(false);
    }
}

TEST_F(UiDrawListTest, TextsBecomeGlyphsInTheirRectangle) {
    if (!atlas_.hasFont()) GTEST_SKIP() << "DejaVu fonts (fonts-dejavu-core) are not installed";
    engine::Canvas& canvas = AddCanvas(runtime(), "Canvas");
    engine::Object& object = AddElement(canvas.object(), "Label", {{100, 100}, {300, 80}}).object();
    auto& text = object.AddComponent<engine::Text>();
    text.SetText("PLAY");
    text.fontSize = 40;
    text.alignment = engine::TextAlignment::MiddleCenter;
    text.color = {0.9f, 0.8f, 0.7f, 1};

    const auto quads = Build();
    // One quad for each letter of PLAY.
    ASSERT_EQ(quads.size(), 4u);
    float left = 1e9f, right = -1e9f;
    for (const Quad& q : quads) {
        EXPECT_EQ(q.shape, UiShape::Glyph);
        EXPECT_FLOAT_EQ(q.color.r, 0.9f);
        EXPECT_GE(q.pixels.min.y, 100);
        EXPECT_LE(q.pixels.max().y, 180);
        left = std::min(left, q.pixels.min.x);
        right = std::max(right, q.pixels.max().x);
    }
    // The rectangle runs from x 100 to 400, so its middle is 250. The drawn edges of the first and
    // last letters do not sit evenly around the text's advance widths, hence the few pixels of
    // tolerance.
    EXPECT_NEAR((left + right) / 2, 250, 4);
    // All four letters come from the same page of the atlas, so they can be drawn in one go.
    ASSERT_EQ(list_.batches().size(), 1u);
    EXPECT_EQ(list_.batches()[0].page, 0);

    // A canvas drawn larger draws its text larger.
    const auto doubled = Build(1600, 1200);
    ASSERT_EQ(doubled.size(), 4u);
    EXPECT_NEAR(doubled[0].pixels.size.y, 2 * quads[0].pixels.size.y, 2);
}

TEST_F(UiDrawListTest, LabelOutlinesDrawUnderTheText) {
    if (!atlas_.hasFont()) GTEST_SKIP() << "DejaVu fonts (fonts-dejavu-core) are not installed";
    engine::Canvas& canvas = AddCanvas(runtime(), "Canvas");
    engine::Object& object = AddElement(canvas.object(), "Label", {{0, 0}, {300, 80}}).object();
    auto& label = object.AddComponent<text_kit::TextLabel>();
    label.SetText("A");
    label.outlineWidth = 2;
    label.outlineColor = {0, 0, 0, 1};
    label.color = {1, 1, 1, 1};

    const auto quads = Build();
    // The copies have to come first in the list, since later quads are drawn over earlier ones and
    // the white letter must end up on top of its black outline.
    ASSERT_EQ(quads.size(), 9u);  // eight outline copies, then the glyph
    for (std::size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(quads[i].color.r, 0);
    EXPECT_FLOAT_EQ(quads[8].color.r, 1);
    // The first copy is the same glyph moved right by the outline width of 2.
    EXPECT_NEAR(quads[0].pixels.min.x, quads[8].pixels.min.x + 2, 1e-3f);
}

TEST_F(UiDrawListTest, ScrollViewsClipTheirContent) {
    engine::Canvas& canvas = AddCanvas(runtime(), "Canvas");
    engine::Object& view = AddElement(canvas.object(), "View", {{100, 100}, {200, 150}}).object();
    view.AddComponent<engine::ScrollView>();
    // Measured from the view's corner, the content covers y -200 to 400 on the screen, well past
    // the view's 100 to 250 on both sides. Its quad is still a single one, and the batch's clip
    // rectangle does the cutting.
    AddImage(view, "Content", {{0, -300}, {200, 600}}, {1, 1, 1, 1});
    AddImage(canvas.object(), "After", {{0, 0}, {10, 10}}, {1, 1, 1, 1});

    Build();
    const auto& batches = list_.batches();
    // The image after the view must not be clipped, so it cannot join the content's batch although
    // both are plain shapes.
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_TRUE(batches[0].clipped);
    ExpectRect(batches[0].clip, {{100, 100}, {200, 150}});
    EXPECT_EQ(batches[0].count, 6u);
    EXPECT_FALSE(batches[1].clipped);
}

TEST_F(UiDrawListTest, ASteadyFrameReusesItsStorage) {
    engine::Canvas& canvas = AddCanvas(runtime(), "Canvas");
    for (int i = 0; i < 50; ++i) {
        AddImage(canvas.object(), "Image" + std::to_string(i), {{0, 0}, {10, 10}}, {1, 1, 1, 1});
    }
    Build();
    // Only the address is kept, to be compared later; it is not read through, so it would do no
    // harm if the storage moved. The same 50 images need 50 × 6 = 300 vertices both times, which
    // the first Build has already made room for.
    const UiVertex* storage = list_.vertices().data();
    Build();
    EXPECT_EQ(list_.vertices().data(), storage);
    EXPECT_EQ(list_.vertices().size(), 300u);
}

TEST_F(UiDrawListTest, TheFocusedControlIsFramedOverItsCaption) {
    engine::Canvas& canvas = AddCanvas(runtime(), "Canvas");
    auto& button = AddImage(canvas.object(), "Play", {{100, 100}, {200, 60}}, {1, 0.5f, 0, 1});
    AddImage(button.object(), "Caption", {{0, 0}, {200, 60}}, {1, 1, 1, 1});
    AddImage(canvas.object(), "Other", {{100, 300}, {200, 60}}, {1, 0.5f, 0, 1});

    EXPECT_EQ(Build().size(), 3u) << "no frame without a focus";
    // The focus is passed for this one build, as the control's object, and the button itself is
    // unchanged. The list should then read button, caption, frame, other button, which puts the
    // frame third.
    list_.Build(runtime(), 800, 600, {.focused = &button.object()});
    const auto quads = Quads(list_);
    ASSERT_EQ(quads.size(), 4u);
    // Right after the control and its children, so it lies over the caption.
    const Quad& frame = quads[2];
    EXPECT_EQ(frame.shape, UiShape::Frame);
    // The button covers x 100 to 300 and y 100 to 160. The frame must reach beyond all four sides,
    // yet end below y 300, where the other button begins.
    EXPECT_LT(frame.pixels.min.x, 100);
    EXPECT_LT(frame.pixels.min.y, 100);
    EXPECT_GT(frame.pixels.max().x, 300);
    EXPECT_GT(frame.pixels.max().y, 160);
    EXPECT_LT(frame.pixels.max().y, 300) << "clear of the next button";
}

TEST_F(UiDrawListTest, OnScreenControlsShowOnlyWhileTouchIsInUse) {
    engine::Canvas& canvas = AddCanvas(runtime(), "Canvas");
    auto& stick = AddImage(canvas.object(), "Stick", {{0, 0}, {100, 100}}, {1, 1, 1, 0.3f});
    stick.object().AddComponent<touch_controls::OnScreenControl>();
    AddImage(stick.object(), "Knob", {{25, 25}, {50, 50}}, {1, 1, 1, 0.5f});
    AddImage(canvas.object(), "Hud", {{200, 0}, {100, 100}}, {1, 0, 0, 1});

    // Without options the on-screen controls are drawn, so a plain Build gives the stick, its knob
    // and the Hud image.
    EXPECT_EQ(Build().size(), 3u);
    // The knob has no OnScreenControl of its own; it goes because its parent does. The quad that
    // is left has red 1 and green 0, which makes it the Hud image and not one of the white ones.
    list_.Build(runtime(), 800, 600, {.touchControls = false});
    const auto quads = Quads(list_);
    ASSERT_EQ(quads.size(), 1u) << "the control and what lies on it are left out";
    EXPECT_FLOAT_EQ(quads[0].color.r, 1);
    EXPECT_FLOAT_EQ(quads[0].color.g, 0);
}

}  // namespace
