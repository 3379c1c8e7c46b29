// Images, sliders and buttons: the rules their values and listeners follow.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "support/engine_fixture.h"
#include "support/ui_scene.h"

namespace {

using engine::Slider;
using engine::SliderDirection;
using engine::Vector2;

// Ordered comparisons with NaN are false, so a clamp built from plain comparisons can let it
// through. The tables below assign it and expect 0 to be stored.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class ControlsTest : public testing_support::EngineTest {};

// A new image starts full at 1. Amounts outside 0..1 are stored as the nearer end, so -.5 becomes
// 0 and 7 becomes 1, and NaN becomes 0.
TEST_F(ControlsTest, FillAmountIsClampedOnAssignment) {
    auto& image = runtime().CreateObject("bar").AddComponent<engine::Image>();
    EXPECT_EQ(image.fillAmount(), 1);
    const struct {
        float assigned, stored;
    } cases[] = {{-.5f, 0}, {0, 0}, {.3f, .3f}, {1, 1}, {7, 1}, {kNaN, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assigned);
        image.SetFillAmount(c.assigned);
        EXPECT_EQ(image.fillAmount(), c.stored);
    }
}

class SliderTest : public ControlsTest {
  protected:
    // Members are initialised before this body runs, so slider_ and heard_ are ready although they
    // are declared further down. The listener captures this, so the slider must not notify once
    // the fixture is gone.
    SliderTest() {
        slider_.onValueChanged().AddListener([this](float value) { heard_.push_back(value); });
    }

    Slider& slider_ = runtime().CreateObject("slider").AddComponent<Slider>();
    std::vector<float> heard_;
};

TEST_F(SliderTest, ValueIsClampedAndRoundedAndNotifiedOnlyOnARealChange) {
    struct Case {
        float min, max;
        bool whole;
        float start, assigned, stored;
        bool notified;
    };
    // The numbers in each row are the range, the value held beforehand, the value assigned and the
    // value expected. Notification depends on the stored result, not on the assigned number: from
    // 1 in a range of 0..1, assigning 2 stores 1 again and stays silent.
    const Case cases[] = {
        {0, 1, false, 0, .5f, .5f, true},
        {0, 1, false, 0, 2, 1, true},
        {0, 1, false, 1, 2, 1, false},  // clamps to what it already holds
        {0, 1, false, 0, -3, 0, false},
        {0, 1, false, .5f, kNaN, 0, true},
        {0, 10, true, 0, 2.5f, 2, true},  // halves go to the even neighbour
        {0, 10, true, 0, 3.5f, 4, true},
        {0, 10, true, 4, 4.4f, 4, false},  // rounds to what it already holds
        {0, 10, true, 0, 7.6f, 8, true},
        {-5, 5, false, 0, -9, -5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assigned);
        // One slider serves all the rows, so each row sets everything again. The range comes
        // before the start value because even the silent setter clamps, and a start of 4 would not
        // survive a range left at 0..1.
        slider_.SetMinValue(c.min);
        slider_.SetMaxValue(c.max);
        slider_.SetWholeNumbers(c.whole);
        slider_.SetValueWithoutNotify(c.start);
        // Changing the range or the rounding above can move the value left by the previous row and
        // notify, so those calls are dropped before the assignment under test.
        heard_.clear();
        slider_.SetValue(c.assigned);
        EXPECT_EQ(slider_.value(), c.stored);
        // Listeners hear the stored value, once: assigning 2 in a range of 0..1 is heard as a
        // single 1.
        EXPECT_EQ(heard_, c.notified ? std::vector<float>{c.stored} : std::vector<float>{});
    }
}

TEST_F(SliderTest, SettingWithoutNotifyStillClamps) {
    slider_.SetValueWithoutNotify(3);
    EXPECT_EQ(slider_.value(), 1);
    EXPECT_TRUE(heard_.empty());
}

TEST_F(SliderTest, NarrowingTheRangeOrRoundingMovesTheValueAndNotifies) {
    slider_.SetMaxValue(10);
    slider_.SetValue(7.6f);
    heard_.clear();
    // Rounding moves 7.6 to 8, and the new maximum then pulls 8 down to 5. Raising the minimum to
    // 5 leaves the value where it is, so there is no third notification.
    slider_.SetWholeNumbers(true);
    slider_.SetMaxValue(5);
    slider_.SetMinValue(5);
    EXPECT_EQ(heard_, (std::vector<float>{8, 5}));
    EXPECT_EQ(slider_.normalizedValue(), 0);  // an empty range has no fraction
}

TEST_F(SliderTest, PointerPositionAlongTheRectangleSetsTheValue) {
    // Scale 2: the slider covers pixels 200..600 across and 100..300 up.
    runtime().application().SetScreenSize(1600, 1200);
    engine::Canvas& canvas = testing_support::AddCanvas(runtime(), "Canvas");
    auto& rect = testing_support::AddElement(canvas.object(), "track", {{100, 50}, {200, 100}});
    auto& slider = rect.object().AddComponent<Slider>();
    slider.SetMaxValue(10);
    struct Case {
        SliderDirection direction;
        Vector2 pointer;
        float value;
    };
    // Only the axis of the direction counts, so a pointer at height 999 still works. For x = 300
    // the fraction is (300 − 200) / 400 = 0.25, giving 2.5 of 10, or 7.5 when the direction is
    // reversed.
    const Case cases[] = {
        {SliderDirection::LeftToRight, {300, 999}, 2.5f},
        {SliderDirection::LeftToRight, {0, 0}, 0},     // before the start: the minimum
        {SliderDirection::LeftToRight, {900, 0}, 10},  // past the end: the maximum
        {SliderDirection::RightToLeft, {300, 0}, 7.5f},
        {SliderDirection::BottomToTop, {0, 150}, 2.5f},
        {SliderDirection::TopToBottom, {0, 150}, 7.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        slider.direction = c.direction;
        EXPECT_TRUE(slider.SetValueFromPointer(c.pointer));
        EXPECT_FLOAT_EQ(slider.value(), c.value);
    }

    slider.interactable = false;
    // The value is still 7.5 from the last row. With the direction left at TopToBottom, this
    // pointer on the upper edge would have set it to 0.
    EXPECT_FALSE(slider.SetValueFromPointer({600, 300}));
    EXPECT_FLOAT_EQ(slider.value(), 7.5f);
}

TEST_F(ControlsTest, AuthoredClickListenersRunFirstAndSurviveRemoveAll) {
    auto& button = runtime().CreateObject("button").AddComponent<engine::Button>();
    auto& onClick = button.onClick();
    onClick.AddListener([&] { calls.Add("added 1"); });
    onClick.AddAuthoredListener([&] { calls.Add("authored 1"); });
    // Authored and added listeners are registered alternately, so the order heard shows that the
    // kind comes first and the order of registration second.
    onClick.AddListener([&] {
        calls.Add("added 2, removes all");
        onClick.RemoveAllListeners();
    });
    onClick.AddAuthoredListener([&] { calls.Add("authored 2"); });
    onClick.AddListener([&] { calls.Add("added 3"); });

    ASSERT_TRUE(button.Click());
    // Removing during a click spares the rest of that click.
    EXPECT_EQ(calls.Take(), (std::vector<std::string>{"authored 1", "authored 2", "added 1",
                                                      "added 2, removes all", "added 3"}));
    ASSERT_TRUE(button.Click());
    EXPECT_EQ(calls.Take(), (std::vector<std::string>{"authored 1", "authored 2"}));
}

TEST_F(ControlsTest, ClickFiresOnlyWhenActiveEnabledAndInteractable) {
    struct Case {
        const char* name;
        bool interactable, enabled, active, parentActive;
        bool fires;
    };
    const Case cases[] = {
        {"ready", true, true, true, true, true},
        {"not interactable", false, true, true, true, false},
        {"component disabled", true, false, true, true, false},
        {"object inactive", true, true, false, true, false},
        {"parent inactive", true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row builds its own parent and button, so switches turned off in one row can't
        // affect the next.
        engine::Object& parent = runtime().CreateObject("screen");
        engine::Object& object = parent.scene().CreateObject("button", &parent);
        auto& button = object.AddComponent<engine::Button>();
        int clicks = 0;
        // The listener refers to this round's local counter, so the button must not be clicked
        // after the round ends.
        button.onClick().AddListener([&] { ++clicks; });
        button.interactable = c.interactable;
        button.SetEnabled(c.enabled);
        object.SetActive(c.active);
        // The button's own active flag stays as set above, so the last row shows that an inactive
        // parent alone is enough to stop the click.
        parent.SetActive(c.parentActive);
        EXPECT_EQ(button.Click(), c.fires);
        EXPECT_EQ(clicks, c.fires ? 1 : 0);
    }
}

}  // namespace
