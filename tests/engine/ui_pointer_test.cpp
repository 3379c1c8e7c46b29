// Pointer hit testing over canvases, and pressing buttons by operation.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"
#include "support/ui_scene.h"

namespace {

using engine::Button;
using engine::Object;
using engine::Rect;
using engine::Vector2;
using testing_support::AddCanvas;
using testing_support::AddElement;

// A 1600 × 1200 screen: the canvases have scale 2, so a pixel is half a canvas unit.
class PointerTest : public testing_support::EngineTest {
  protected:
    PointerTest() { runtime().application().SetScreenSize(1600, 1200); }

    // The image is the graphic that pointer searches land on; returning it lets a test switch off
    // its raycast, its component or its object.
    engine::Image& AddImage(Object& parent, std::string name, Rect placement) {
        return AddElement(parent, std::move(name), placement)
            .object()
            .AddComponent<engine::Image>();
    }
    // Image and button share one object, so hitting the image finds the button there. The listener
    // counts clicks under the object's name and keeps a reference to the object, which must
    // outlive the button's clicks.
    Button& AddButton(Object& parent, std::string name, Rect placement) {
        Object& object = AddImage(parent, std::move(name), placement).object();
        auto& button = object.AddComponent<Button>();
        button.onClick().AddListener([this, &object] { ++clicks_[object.name()]; });
        return button;
    }
    // Turns canvas units into screen pixels, so tests can aim with the numbers they place elements
    // by: Pixel(110, 110) is pixel (220, 220).
    static Vector2 Pixel(float x, float y) { return {2 * x, 2 * y}; }

    // An entry appears at a button's first click, so comparing the whole map also proves that no
    // other button was clicked.
    std::map<std::string, int> clicks_;
};

TEST_F(PointerTest, TheTopmostGraphicDecidesWhichButtonIsHit) {
    // Made first but sorted above the other canvas.
    Object& high = AddCanvas(runtime(), "High", 5).object();
    // Covers only the corner of "Covered" from 0 to 50: (25, 25) meets this buttonless image and
    // yields nothing, while (75, 75) gets past it.
    AddImage(high, "Panel", {{0, 0}, {50, 50}});
    AddButton(high, "HighButton", {{400, 400}, {100, 100}});

    Object& low = AddCanvas(runtime(), "Low", 0).object();
    AddButton(low, "Under", {{100, 100}, {200, 100}});
    // Spans x 150 to 350 and y 120 to 220, so (160, 130) lies in both this and "Under", but (110,
    // 110) only in "Under".
    AddButton(low, "Over", {{150, 120}, {200, 100}});
    AddButton(low, "Covered", {{0, 0}, {100, 100}});
    AddButton(low, "LowBeneath", {{400, 400}, {100, 100}});
    Object& labeled = AddButton(low, "Labeled", {{600, 100}, {100, 50}}).object();
    // The text is a child without a button, so a hit on it has to be resolved by going up to the
    // parent.
    AddElement(labeled, "Label", {{0, 0}, {100, 50}}).object().AddComponent<engine::Text>();
    AddButton(low, "Alive", {{600, 300}, {100, 50}});
    // Lies exactly over "Alive". Being non-interactable doesn't let the click through: the search
    // ends here with no button.
    AddButton(low, "Dead", {{600, 300}, {100, 50}}).interactable = false;
    AddButton(low, "Beneath", {{600, 450}, {100, 50}});
    // This and the next two images cover "Beneath" completely, each taken out of hit testing by a
    // different switch.
    AddImage(low, "Decor", {{600, 450}, {100, 50}}).raycastTarget = false;
    AddImage(low, "Hidden", {{600, 450}, {100, 50}}).object().SetActive(false);
    AddImage(low, "SwitchedOff", {{600, 450}, {100, 50}}).SetEnabled(false);
    Object& outer = AddButton(low, "Outer", {{300, 250}, {100, 100}}).object();
    // Placed relative to "Outer", so it covers x 310 to 340 and y 260 to 290 on the canvas. Only
    // the button component is off; its image still takes the hit, and the search moves on to the
    // parent's button.
    AddButton(outer, "InnerDisabled", {{10, 10}, {30, 30}}).SetEnabled(false);

    struct Case {
        const char* name;
        Vector2 pixel;
        const char* button;  // nullptr: no button
    };
    const Case cases[] = {
        {"one button", Pixel(110, 110), "Under"},
        {"later sibling on top", Pixel(160, 130), "Over"},
        {"beside the blocking panel", Pixel(75, 75), "Covered"},
        {"image of another canvas blocks", Pixel(25, 25), nullptr},
        {"higher sort order on top", Pixel(450, 450), "HighButton"},
        {"a label passes the click to its button", Pixel(650, 125), "Labeled"},
        {"a non-interactable button on top swallows it", Pixel(650, 325), nullptr},
        {"ignored, inactive and disabled images let it through", Pixel(650, 475), "Beneath"},
        {"a disabled button passes it to its parent's", Pixel(320, 270), "Outer"},
        {"empty canvas", Pixel(790, 590), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button* hit = engine::FindButtonAt(runtime(), c.pixel);
        // Names are compared, with "none" for null, so a failure shows which button was found
        // instead.
        EXPECT_EQ(hit ? hit->object().name() : "none", c.button ? c.button : "none");
    }
}

TEST_F(PointerTest, ClickAtClicksOnlyWhatIsHit) {
    Object& canvas = AddCanvas(runtime(), "Canvas").object();
    AddButton(canvas, "Play", {{100, 100}, {100, 100}});
    EXPECT_TRUE(engine::ClickAt(runtime(), Pixel(150, 150)));
    EXPECT_FALSE(engine::ClickAt(runtime(), Pixel(50, 50)));
    EXPECT_EQ(clicks_, (std::map<std::string, int>{{"Play", 1}}));
}

TEST_F(PointerTest, ADisabledCanvasIsNotHit) {
    engine::Canvas& canvas = AddCanvas(runtime(), "Canvas");
    AddButton(canvas.object(), "Play", {{100, 100}, {100, 100}});
    // The button itself stays enabled and the point lies inside it, so only the canvas's state can
    // make the search return null.
    canvas.SetEnabled(false);
    EXPECT_EQ(engine::FindButtonAt(runtime(), Pixel(150, 150)), nullptr);
}

TEST_F(PointerTest, ASliderIsFoundThroughItsParts) {
    Object& canvas = AddCanvas(runtime(), "Canvas").object();
    Object& track = AddElement(canvas, "Slider", {{100, 100}, {200, 20}}).object();
    auto& slider = track.AddComponent<engine::Slider>();
    // The track has no graphic of its own. The handle spans x 190 to 210 on the canvas, so the hit
    // at (200, 110) lands on it and the slider is found on its parent.
    AddImage(track, "Handle", {{90, 0}, {20, 20}});
    EXPECT_EQ(engine::FindSliderAt(runtime(), Pixel(200, 110)), &slider);
    EXPECT_EQ(engine::FindSliderAt(runtime(), Pixel(50, 110)), nullptr);
}

// All the canvas buttons share one rectangle, so only canvas order, sibling order and each
// button's state can decide between them.
TEST_F(PointerTest, PressOperationClicksTheTopmostPressableButtonOfThatOperation) {
    const auto bind = [](Button& button) -> Button& {
        button.operation = "Play";
        return button;
    };
    Object& menu = AddCanvas(runtime(), "Menu", 0).object();
    Object& dialog = AddCanvas(runtime(), "Dialog", 1).object();
    engine::Canvas& off = AddCanvas(runtime(), "Off", 2);
    // Has the highest sort order, so "PlayOff" would win if disabled canvases were considered.
    off.SetEnabled(false);
    bind(AddButton(off.object(), "PlayOff", {{0, 0}, {10, 10}}));
    bind(AddButton(menu, "PlayHidden", {{0, 0}, {10, 10}})).object().SetActive(false);
    Button& menuPlay = bind(AddButton(menu, "PlayMenu", {{0, 0}, {10, 10}}));
    Button& dialogPlay = bind(AddButton(dialog, "PlayDialog", {{0, 0}, {10, 10}}));
    // Later sibling of "PlayDialog" and so above it, yet it is skipped. Unlike a pointer hit, a
    // non-interactable button here doesn't block the ones below.
    bind(AddButton(dialog, "PlayLocked", {{0, 0}, {10, 10}})).interactable = false;
    auto& loose = runtime().CreateObject("Loose").AddComponent<Button>();
    loose.operation = "Quit";
    loose.onClick().AddListener([this] { ++clicks_["Loose"]; });
    engine::LogCapture log;

    EXPECT_EQ(engine::FindButtonByOperation(runtime(), "Play"), &dialogPlay);
    EXPECT_TRUE(engine::PressOperation(runtime(), "Play"));
    // Hides the dialog's buttons through their parent, leaving "PlayMenu" as the topmost pressable
    // one.
    dialog.SetActive(false);
    EXPECT_EQ(engine::FindButtonByOperation(runtime(), "Play"), &menuPlay);
    EXPECT_TRUE(engine::PressOperation(runtime(), "Play"));
    // No pressable "Play" button is left after this, so the press must fail and add no click.
    menuPlay.interactable = false;
    EXPECT_FALSE(engine::PressOperation(runtime(), "Play"));
    EXPECT_FALSE(engine::PressOperation(runtime(), "Shop"));
    EXPECT_TRUE(engine::PressOperation(runtime(), "Quit"));  // needs no canvas

    EXPECT_EQ(clicks_,
              (std::map<std::string, int>{{"PlayDialog", 1}, {"PlayMenu", 1}, {"Loose", 1}}));
    // The two failed presses must be silent too: finding no button is reported by the return value
    // alone.
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
