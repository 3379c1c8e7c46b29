// Rectangle placement, canvas scaling and content-size fitting.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/size_fitter.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"
#include "support/ui_scene.h"

namespace {

using engine::Axis;
using engine::Edge;
using engine::FitMode;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using testing_support::AddCanvas;
using testing_support::AddElement;

// An 800 × 600 screen, so the default canvas has scale 1, and a panel at (100, 50) sized 400 × 300.
class LayoutTest : public testing_support::EngineTest {
  protected:
    // The canvas and the panel already exist when this body runs, so their rectangles have to
    // follow a screen size that is set after them.
    LayoutTest() { runtime().application().SetScreenSize(800, 600); }

    // Adds a child of the panel with a RectTransform and sets nothing else on it, so each test
    // assigns the anchors, pivot and sizes that its result depends on.
    RectTransform& AddToPanel(std::string name) {
        return panel_.object()
            .scene()
            .CreateObject(std::move(name), &panel_.object())
            .AddComponent<RectTransform>();
    }

    // The order of these two members matters: panel_ is initialised from canvas_.object(), so
    // canvas_ must be declared first.
    engine::Canvas& canvas_ = AddCanvas(runtime(), "Canvas");
    RectTransform& panel_ = AddElement(canvas_.object(), "Panel", {{100, 50}, {400, 300}});
};

TEST_F(LayoutTest, PlacementFollowsAnchorsPivotAndSizeDelta) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Rect expected;
    };
    // The size is the anchor span times the parent's size, plus sizeDelta. The pivot point lies
    // between the anchors in the pivot's proportion, moved by anchoredPosition. For the middle
    // half, the anchors lie at x = 200 and 400, so the width is 200 + 0, and a pivot of 0 moved by
    // 5 puts the left edge at 205.
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {0, 0}, {{250, 175}, {100, 50}}},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {-20, -40},
         {0, 0},
         {{110, 70}, {380, 260}}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {50, 50}, {-10, -10}, {{440, 290}, {50, 50}}},
        {"stretched across the middle half",
         {.25f, 0},
         {.75f, 0},
         {0, 0},
         {0, 100},
         {5, 7},
         {{205, 57}, {200, 100}}},
        {"pivot at its upper-left",
         {.5f, .5f},
         {.5f, .5f},
         {0, 1},
         {100, 100},
         {0, 0},
         {{300, 100}, {100, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rect = AddToPanel(c.name);
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.sizeDelta = c.sizeDelta;
        rect.anchoredPosition = c.anchoredPosition;
        EXPECT_EQ(rect.CanvasRect(), c.expected);
        EXPECT_EQ(rect.size(), c.expected.size);
        // The offsets are the corners measured from their anchor points.
        const Vector2 anchorLow{100 + 400 * c.anchorMin.x, 50 + 300 * c.anchorMin.y};
        const Vector2 anchorHigh{100 + 400 * c.anchorMax.x, 50 + 300 * c.anchorMax.y};
        // With the insets of -20 and -40, offsetMin is (10, 20) and offsetMax is (-10, -20): the
        // upper corner is measured from the upper anchor, so an inset there is negative.
        EXPECT_EQ(anchorLow + rect.offsetMin(), c.expected.min);
        EXPECT_EQ(anchorHigh + rect.offsetMax(), c.expected.max());
    }
}

TEST_F(LayoutTest, InsetAndSizeFromAnEdgePinsThatAxisOnly) {
    struct Case {
        Edge edge;
        float inset, size;
        Vector2 pivot;
        float anchor, anchoredPosition;
    };
    // The anchored position runs from the edge to the pivot, and is negative when measured from
    // the top or the right. For Top it is -(130 + 870 × 0.5) = -565, and for Bottom 20 + 100 ×
    // 0.25 = 45. A size larger than the panel is not cut down.
    const Case cases[] = {
        {Edge::Top, 130, 870, {.5f, .5f}, 1, -565},
        {Edge::Bottom, 20, 100, {.5f, .25f}, 0, 45},
        {Edge::Left, 10, 200, {0, .5f}, 0, 10},
        {Edge::Right, 30, 60, {1, .5f}, 1, -30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.edge));
        RectTransform& rect = AddToPanel("pinned");
        rect.pivot = c.pivot;
        // Starting values that differ from every expected result, so that a write to the wrong
        // axis, or a missing write to the right one, shows up below.
        rect.anchorMin = {.2f, .2f};
        rect.anchorMax = {.4f, .4f};
        rect.sizeDelta = {11, 11};
        rect.anchoredPosition = {3, 3};
        rect.SetInsetAndSizeFromParentEdge(c.edge, c.inset, c.size);

        const Axis axis =
            c.edge == Edge::Top || c.edge == Edge::Bottom ? Axis::Vertical : Axis::Horizontal;
        const Axis other = axis == Axis::Vertical ? Axis::Horizontal : Axis::Vertical;
        // Both anchors meet on the chosen edge, 1 for top and right and 0 for bottom and left.
        // With no span between them, sizeDelta equals the size itself.
        EXPECT_EQ(AlongAxis(rect.anchorMin, axis), c.anchor);
        EXPECT_EQ(AlongAxis(rect.anchorMax, axis), c.anchor);
        EXPECT_EQ(AlongAxis(rect.sizeDelta, axis), c.size);
        EXPECT_EQ(AlongAxis(rect.anchoredPosition, axis), c.anchoredPosition);
        EXPECT_EQ(rect.pivot, c.pivot);
        EXPECT_EQ(AlongAxis(rect.anchorMin, other), .2f);
        EXPECT_EQ(AlongAxis(rect.anchorMax, other), .4f);
        EXPECT_EQ(AlongAxis(rect.sizeDelta, other), 11);
        EXPECT_EQ(AlongAxis(rect.anchoredPosition, other), 3);

        // Where it lands: `inset` in from that edge of the panel, `size` across.
        const Rect placed = rect.CanvasRect();
        const Rect parent = panel_.CanvasRect();
        EXPECT_EQ(AlongAxis(placed.size, axis), c.size);
        // Top and right insets are measured between the upper corners, bottom and left ones
        // between the lower corners. In the Top case the panel ends at y = 350, so the element
        // reaches from -650 up to 220.
        switch (c.edge) {
            case Edge::Top:
                EXPECT_EQ(parent.max().y - placed.max().y, c.inset);
                break;
            case Edge::Bottom:
                EXPECT_EQ(placed.min.y - parent.min.y, c.inset);
                break;
            case Edge::Left:
                EXPECT_EQ(placed.min.x - parent.min.x, c.inset);
                break;
            case Edge::Right:
                EXPECT_EQ(parent.max().x - placed.max().x, c.inset);
                break;
        }
    }
}

TEST_F(LayoutTest, SizeWithCurrentAnchorsKeepsTheAnchors) {
    RectTransform& rect = AddToPanel("sized");
    rect.anchorMin = {.25f, .5f};
    rect.anchorMax = {.75f, .5f};
    // The horizontal anchors already span 200 of the panel's 400, so writing 300 straight into
    // sizeDelta would make the element 500 wide.
    rect.SetSizeWithCurrentAnchors(Axis::Horizontal, 300);
    rect.SetSizeWithCurrentAnchors(Axis::Vertical, 40);
    EXPECT_EQ(rect.sizeDelta, (Vector2{100, 40}));  // 300 − 400 × 0.5; 40 − 300 × 0
    EXPECT_EQ(rect.size(), (Vector2{300, 40}));
    EXPECT_EQ(rect.anchorMin, (Vector2{.25f, .5f}));
    EXPECT_EQ(rect.anchorMax, (Vector2{.75f, .5f}));
}

TEST_F(LayoutTest, CornersAreInCanvasUnitsAndTheScreenRectangleInPixels) {
    runtime().application().SetScreenSize(1600, 1200);  // scale 2
    // The position counts from the panel's lower-left corner at (100, 50), which puts the box at
    // (110, 70) on the canvas. The corners go clockwise from there, and only ScreenRect applies
    // the scale of 2.
    RectTransform& rect = AddElement(panel_.object(), "box", {{10, 20}, {30, 40}});
    const auto corners = rect.GetWorldCorners();
    EXPECT_EQ(corners[0], (Vector2{110, 70}));   // bottom-left
    EXPECT_EQ(corners[1], (Vector2{110, 110}));  // top-left
    EXPECT_EQ(corners[2], (Vector2{140, 110}));  // top-right
    EXPECT_EQ(corners[3], (Vector2{140, 70}));   // bottom-right
    EXPECT_EQ(rect.ScreenRect(), (Rect{{220, 140}, {60, 80}}));
}

TEST_F(LayoutTest, ParentRectangleComesFromTheNearestInterfaceAncestor) {
    // The width decides here: 1000 / 800 = 1.25, and the height of 500 pixels then becomes 400
    // units.
    runtime().application().SetScreenSize(1000, 500);  // scale 1.25: the canvas is 800 × 400
    // Makes an element fill its parent, so that its rectangle shows which parent was used. It
    // returns a pointer so that it can wrap the creation of the element in a single expression.
    const auto stretch = [](RectTransform& rect) {
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
        return &rect;
    };

    // A root canvas covers the screen whatever its own rectangle says.
    auto& canvasRect = canvas_.object().AddComponent<RectTransform>();
    canvasRect.sizeDelta = {5, 5};
    EXPECT_EQ(canvasRect.CanvasRect(), (Rect{{0, 0}, {800, 400}}));
    EXPECT_EQ(canvasRect.ScreenRect(), (Rect{{0, 0}, {1000, 500}}));

    // An object without a rectangle between two elements is passed through.
    engine::Object& group = panel_.object().scene().CreateObject("group", &panel_.object());
    // The new element's direct parent has no RectTransform, so the panel, one level further up,
    // must supply the rectangle.
    RectTransform* grouped =
        stretch(group.scene().CreateObject("grouped", &group).AddComponent<RectTransform>());
    EXPECT_EQ(grouped->CanvasRect(), panel_.CanvasRect());

    // A canvas inside a canvas is placed like any element and takes the outer canvas's scale.
    RectTransform& inner = AddElement(panel_.object(), "inner", {{10, 10}, {50, 50}});
    inner.object().AddComponent<engine::Canvas>();
    EXPECT_EQ(inner.CanvasRect(), (Rect{{110, 60}, {50, 50}}));
    // The inner element carries a Canvas of its own, yet its root is still the outer one. Its
    // pixels therefore use the outer scale: 110 × 1.25 = 137.5 and 50 × 1.25 = 62.5.
    EXPECT_EQ(inner.rootCanvas(), &canvas_);
    EXPECT_EQ(inner.ScreenRect(), (Rect{{137.5f, 75}, {62.5f, 62.5f}}));

    // Outside any canvas the screen is the parent, one unit per pixel.
    RectTransform* loose = stretch(runtime().CreateObject("loose").AddComponent<RectTransform>());
    EXPECT_EQ(loose->rootCanvas(), nullptr);
    EXPECT_EQ(loose->CanvasRect(), (Rect{{0, 0}, {1000, 500}}));
    EXPECT_EQ(loose->ScreenRect(), (Rect{{0, 0}, {1000, 500}}));
}

TEST_F(LayoutTest, CanvasScaleFollowsTheScreenAgainstTheReference) {
    using engine::CanvasScaleMode;
    using engine::ScreenMatchMode;
    struct Case {
        const char* name;
        int width, height;
        CanvasScaleMode scaleMode;
        ScreenMatchMode match;
        float matchWidthOrHeight;
        float scale;
    };
    const auto Match = ScreenMatchMode::MatchWidthOrHeight;
    const auto WithScreen = CanvasScaleMode::ScaleWithScreenSize;
    // Halfway between width and height is a geometric mean, not an average: ratios of 2 and 1 give
    // √2 rather than 1.5, and ratios of 2 and 0.5 cancel to 1 rather than 1.25.
    const Case cases[] = {
        {"reference screen", 800, 600, WithScreen, Match, 0, 1},
        {"wide, match width", 1600, 600, WithScreen, Match, 0, 2},
        {"wide, match height", 1600, 600, WithScreen, Match, 1, 1},
        {"wide, halfway", 1600, 600, WithScreen, Match, .5f, std::sqrt(2.0f)},
        {"opposite ratios cancel halfway", 1600, 300, WithScreen, Match, .5f, 1},
        {"match beyond 1 counts as 1", 1600, 300, WithScreen, Match, 2, .5f},
        {"expand takes the smaller ratio", 1600, 300, WithScreen, ScreenMatchMode::Expand, 0, .5f},
        {"shrink takes the larger ratio", 1600, 300, WithScreen, ScreenMatchMode::Shrink, 0, 2},
        {"no screen yet", 0, 0, WithScreen, Match, 0, 1},
        {"constant pixel size", 1600, 300, CanvasScaleMode::ConstantPixelSize, Match, 0, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime().application().SetScreenSize(c.width, c.height);
        canvas_.scaleMode = c.scaleMode;
        // Set in every row, although only the constant pixel size row expects 1.5; the others show
        // that scaling with the screen ignores it.
        canvas_.scaleFactor = 1.5f;
        canvas_.screenMatchMode = c.match;
        canvas_.matchWidthOrHeight = c.matchWidthOrHeight;
        EXPECT_NEAR(canvas_.scale(), c.scale, 1e-5f);
        // The canvas size is the screen divided by the scale. Without a screen the scale must
        // still be 1, not 0, so that this gives 0 instead of dividing by zero.
        EXPECT_NEAR(canvas_.size().x, static_cast<float>(c.width) / c.scale, 1e-3f);
        EXPECT_NEAR(canvas_.size().y, static_cast<float>(c.height) / c.scale, 1e-3f);
    }
}

TEST(TextEstimate, CountsCharactersOfTheLongestLineAndTheLines) {
    struct Case {
        const char* text;
        Vector2 size;
    };
    // At font size 20 each character counts as 10 wide and each line as 20 high. For two lines of
    // 2 and 4 characters the longer one decides the width, 4 × 10 = 40, and the height is 2 × 20 =
    // 40. Empty text has no line at all.
    const Case cases[] = {
        {"", {0, 0}},
        {"abc", {30, 20}},
        {"ab\nabcd", {40, 40}},
        {"h\xC3\xA9llo", {50, 20}},  // five characters in six bytes
    };
    testing_support::EngineHarness engine;
    auto& text = engine.runtime().CreateObject("label").AddComponent<engine::Text>();
    text.fontSize = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        text.SetText(c.text);
        EXPECT_EQ(text.PreferredSize(), c.size);
    }
}

TEST_F(LayoutTest, FitterSizesToTheTextByMode) {
    struct Case {
        FitMode horizontal, vertical;
        Vector2 size;
    };
    // Four characters at size 20 prefer 40 × 20, while the minimum width of a text is 0. An
    // unconstrained axis keeps what the anchors and sizeDelta give, 400 + 7 across and 0 + 9 up.
    const Case cases[] = {
        {FitMode::PreferredSize, FitMode::PreferredSize, {40, 20}},
        {FitMode::MinSize, FitMode::Unconstrained, {0, 9}},
        {FitMode::Unconstrained, FitMode::Unconstrained, {407, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.horizontal) * 10 + static_cast<int>(c.vertical));
        RectTransform& rect = AddToPanel("label");
        rect.anchorMin = {0, .5f};  // stretched across the panel: the fit keeps the anchors
        rect.anchorMax = {1, .5f};
        rect.sizeDelta = {7, 9};
        auto& text = rect.object().AddComponent<engine::Text>();
        text.fontSize = 20;
        text.SetText("abcd");
        auto& fitter = rect.object().AddComponent<engine::ContentSizeFitter>();
        fitter.horizontalFit = c.horizontal;
        fitter.verticalFit = c.vertical;
        // Fits at once, without stepping a frame. Because the anchors span 400, a width of 40
        // needs a horizontal sizeDelta of -360.
        fitter.Fit();
        EXPECT_EQ(rect.size(), c.size);
        EXPECT_EQ(rect.anchorMax, (Vector2{1, .5f}));
    }
}

TEST_F(LayoutTest, FitterSpansTheFixedSizeActiveChildrenAndFollowsThemEachFrame) {
    RectTransform& content = AddElement(panel_.object(), "content", {{0, 0}, {1, 1}});
    engine::Object& list = content.object();
    AddElement(list, "a", {{0, 0}, {100, 30}});
    RectTransform& b = AddElement(list, "b", {{0, 40}, {120, 30}});
    // Its height still counts: it ends at 200 + 10 = 210, which sets the height expected below,
    // while its width is left out.
    RectTransform& wide = AddElement(list, "stretched across", {{0, 200}, {0, 10}});
    wide.anchorMax.x = 1;  // follows the content's width, so it can't set it
    // Were it counted, this child would push the result to 900 × 510.
    AddElement(list, "hidden", {{0, 500}, {900, 10}}).object().SetActive(false);

    auto& fitter = list.AddComponent<engine::ContentSizeFitter>();
    fitter.horizontalFit = FitMode::PreferredSize;
    fitter.verticalFit = FitMode::MinSize;
    // Fit is not called here; stepping the runtime must do the fitting. The width comes from b,
    // the widest fixed child, at 120.
    runtime().Step();
    EXPECT_EQ(content.size(), (Vector2{120, 210}));

    // Only b changes, so the width has to follow to 150 while the height stays at 210.
    b.sizeDelta.x = 150;
    runtime().Step();
    EXPECT_EQ(content.size(), (Vector2{150, 210}));
    runtime().Step();  // fitting again finds nothing to change
    EXPECT_EQ(content.size(), (Vector2{150, 210}));
}

}  // namespace
