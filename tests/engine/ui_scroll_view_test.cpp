// The scroll view's normalized position, read and written.

#include <gtest/gtest.h>

#include "engine/ui/scroll_view.h"
#include "support/engine_fixture.h"
#include "support/ui_scene.h"

namespace {

using engine::Axis;
using engine::RectTransform;
using engine::Vector2;

// A 200 × 100 view at (50, 50) on an 800 × 600 canvas of scale 1; the content hangs from the view's
// upper-left corner, as a list does, and starts 300 × 500.
class ScrollViewTest : public testing_support::EngineTest {
  protected:
    ScrollViewTest() {
        runtime().application().SetScreenSize(800, 600);
        content_.anchorMin = content_.anchorMax = content_.pivot = Vector2{0, 1};
        content_.sizeDelta = {300, 500};
        scroll_.content = content_.ref<RectTransform>();
        scroll_.velocity = {5, 7};
    }

    engine::Canvas& canvas_ = testing_support::AddCanvas(runtime(), "Canvas");
    RectTransform& view_ =
        testing_support::AddElement(canvas_.object(), "View", {{50, 50}, {200, 100}});
    RectTransform& content_ = testing_support::AddElement(view_.object(), "Content", {});
    engine::ScrollView& scroll_ = view_.object().AddComponent<engine::ScrollView>();
};

TEST_F(ScrollViewTest, ContentAtTheTopReadsOneAndAtTheLeftZero) {
    EXPECT_FLOAT_EQ(scroll_.verticalNormalizedPosition(), 1);
    EXPECT_FLOAT_EQ(scroll_.horizontalNormalizedPosition(), 0);
}

TEST_F(ScrollViewTest, SettingMovesTheContentUnclampedAndStopsThatAxis) {
    // Vertical: content min = view min − v × 400, so the anchored y is 400 − 400 v.
    struct Case {
        float value, anchoredY;
    };
    const Case cases[] = {{0, 400}, {.25f, 300}, {1, 0}, {1.5f, -200}, {-.5f, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        scroll_.velocity = {5, 7};
        scroll_.SetVerticalNormalizedPosition(c.value);
        EXPECT_FLOAT_EQ(content_.anchoredPosition.y, c.anchoredY);
        EXPECT_FLOAT_EQ(scroll_.verticalNormalizedPosition(), c.value);
        EXPECT_EQ(scroll_.velocity, (Vector2{5, 0}));
        EXPECT_EQ(content_.anchoredPosition.x, 0);
    }
    scroll_.SetHorizontalNormalizedPosition(.5f);  // 100 of the 300 hidden
    EXPECT_FLOAT_EQ(content_.anchoredPosition.x, -50);
    EXPECT_EQ(scroll_.velocity, (Vector2{0, 0}));
}

TEST_F(ScrollViewTest, ContentNoLargerThanTheViewReadsWhichSideItSits) {
    struct Case {
        const char* name;
        Vector2 size, anchoredPosition;
        Vector2 expected;
    };
    const Case cases[] = {
        // Same width at the same place: the view's min is not beyond the content's.
        {"flush", {200, 100}, {0, 0}, {0, 0}},
        {"pulled left and down", {200, 100}, {-10, -30}, {1, 1}},
        {"smaller, hanging from the top", {100, 50}, {0, 0}, {0, 0}},
        {"smaller, below the view's bottom", {100, 50}, {0, -80}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        content_.sizeDelta = c.size;
        content_.anchoredPosition = c.anchoredPosition;
        EXPECT_EQ(scroll_.horizontalNormalizedPosition(), c.expected.x);
        EXPECT_EQ(scroll_.verticalNormalizedPosition(), c.expected.y);
    }
}

TEST_F(ScrollViewTest, AnExplicitViewportReplacesTheOwnRectangle) {
    // A viewport inset 50 from the bottom: the content's 500 now hides 450.
    RectTransform& viewport =
        testing_support::AddElement(view_.object(), "Viewport", {{0, 50}, {200, 50}});
    scroll_.viewport = viewport.ref<RectTransform>();
    scroll_.SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content_.CanvasRect().min.y, viewport.CanvasRect().min.y);
    EXPECT_FLOAT_EQ(scroll_.verticalNormalizedPosition(), 0);
}

TEST_F(ScrollViewTest, WithoutContentNothingMoves) {
    scroll_.content = nullptr;
    scroll_.SetVerticalNormalizedPosition(.5f);
    EXPECT_EQ(scroll_.verticalNormalizedPosition(), 0);
    EXPECT_EQ(scroll_.velocity, (Vector2{5, 7}));
}

}  // namespace
