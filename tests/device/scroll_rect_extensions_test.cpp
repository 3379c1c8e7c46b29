// Centring a child of a scroll view: a child already centred stays, one further along moves the
// view by its distance over the content's room, and one beyond the content's ends clamps.
#include "device/scroll_rect_extensions.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

using Halvane::Extentions::ScrollRectExtensions;

// A 500-unit view over a row of content 2500 units wide (room: 2000), its children 100 wide.
class ScrollRow : public ::testing::Test, public testing_support::EngineHarness {
  protected:
    ScrollRow() {
        engine::Object& canvasObject = runtime().CreateObject("Canvas");
        canvasObject.AddComponent<engine::RectTransform>();
        canvasObject.AddComponent<engine::Canvas>().scaleMode =
            engine::CanvasScaleMode::ConstantPixelSize;
        engine::Object& viewObject = canvasObject.scene().CreateObject("View", &canvasObject);
        viewObject.AddComponent<engine::RectTransform>().sizeDelta = {500, 100};
        scroll = &viewObject.AddComponent<engine::ScrollView>();
        engine::Object& contentObject = viewObject.scene().CreateObject("Content", &viewObject);
        auto& content = contentObject.AddComponent<engine::RectTransform>();
        content.anchorMin = content.anchorMax = {0, 0.5f};
        content.pivot = {0, 0.5f};
        content.sizeDelta = {2500, 100};
        scroll->content = content.ref<engine::RectTransform>();
    }
    // A child whose centre lies `x` units from the content's left end.
    engine::RectTransform& Child(float x) {
        engine::Object& child =
            scroll->content->object().scene().CreateObject("Child", &scroll->content->object());
        auto& rect = child.AddComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = {0, 0.5f};
        rect.sizeDelta = {100, 100};
        rect.anchoredPosition = {x, 0};
        return rect;
    }

    engine::ScrollView* scroll = nullptr;
};

TEST_F(ScrollRow, TheChildComesToTheViewsCentreOrTheNearestEnd) {
    struct Case {
        float childAt;
        float start, expected;
    };
    const Case cases[] = {
        {250, 0, 0},         // at the view's centre already
        {1250, 0, 0.5f},     // the content's middle
        {1250, 0.5f, 0.5f},  // centred: unchanged
        {2250, 0, 1},        // the last place that can be centred
        {2450, 0.3f, 1},     // beyond: the right end
        {-300, 0.7f, 0},     // before the start: the left end
    };
    for (const Case& c : cases) {
        scroll->SetHorizontalNormalizedPosition(c.start);
        engine::RectTransform& child = Child(c.childAt);
        ScrollRectExtensions::GetSnapToPositionToBringChildIntoView(*scroll, &child);
        EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.expected, 1e-4) << c.childAt;
    }
}

TEST_F(ScrollRow, DistancesAreMeasuredAgainstTheContentsRoomOnItsAxis) {
    EXPECT_FLOAT_EQ(ScrollRectExtensions::NormalizeScrollDistance(*scroll, 0, 500), 0.25f);
    // Along y the content is no taller than the view: it can't scroll, whatever the distance.
    EXPECT_EQ(ScrollRectExtensions::NormalizeScrollDistance(*scroll, 1, 500), 0);
    EXPECT_EQ(ScrollRectExtensions::NormalizeScrollDistance(*scroll, 3, 500), 0);
    EXPECT_TRUE(log().Contains("no axis 3"));
    const auto none = ScrollRectExtensions::TransformBoundsTo(nullptr, *scroll->content);
    EXPECT_EQ(none.size.x, 0);
    ScrollRectExtensions::ScrollToCenter(*scroll, nullptr, engine::Axis::Horizontal);
}

}  // namespace
