// The focus that pads and keys move over the interface: which control it starts on, where each
// direction takes it, sliders stepped in place, and panels that cover what lies beneath them.

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/focus.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "support/engine_fixture.h"
#include "support/ui_scene.h"

namespace {

using engine::Button;
using engine::FocusDirection;
using engine::Object;
using engine::Rect;
using testing_support::AddCanvas;
using testing_support::AddElement;

// An 800 × 600 screen, so canvas units are pixels. A menu column, a row of small buttons below
// it, and a slider beside the middle button:
//
//      Play
//      Settings     [Volume----]
//      Exit
//   Privacy  More  Rate
class FocusTest : public testing_support::EngineTest {
  protected:
    FocusTest() {
        runtime().application().SetScreenSize(800, 600);
        canvas_ = &AddCanvas(runtime(), "Canvas").object();
        for (const auto& [name, place] :
             std::map<std::string, Rect>{{"Play", {{350, 400}, {100, 50}}},
                                         {"Settings", {{350, 300}, {100, 50}}},
                                         {"Exit", {{350, 200}, {100, 50}}},
                                         {"Privacy", {{100, 100}, {100, 50}}},
                                         {"More", {{350, 100}, {100, 50}}},
                                         {"Rate", {{600, 100}, {100, 50}}}}) {
            AddButton(*canvas_, name, place);
        }
        Object& volume = AddElement(*canvas_, "Volume", {{550, 300}, {150, 30}}).object();
        volume.AddComponent<engine::Image>();
        volume_ = &volume.AddComponent<engine::Slider>();
        volume_->SetValue(0.5f);
    }

    Button& AddButton(Object& parent, const std::string& name, Rect place) {
        Object& object = AddElement(parent, name, place).object();
        object.AddComponent<engine::Image>();
        auto& button = object.AddComponent<Button>();
        button.operation = name;
        button.onClick().AddListener([this, name] { clicked_ += name + ";"; });
        return button;
    }
    Object& Find(const std::string& name) {
        for (Object* child : canvas_->children()) {
            if (child->name() == name) return *child;
        }
        throw std::runtime_error("no " + name);
    }
    std::string Focused() const {
        const Object* object = focus_.focused();
        return object ? object->name() : "none";
    }
    // Walks from the starting control through `path`, returning where the focus ends.
    std::string Walk(std::initializer_list<FocusDirection> path) {
        focus_.Refresh(runtime());
        for (FocusDirection direction : path) focus_.Move(runtime(), direction);
        return Focused();
    }

    Object* canvas_ = nullptr;
    engine::Slider* volume_ = nullptr;
    engine::InterfaceFocus focus_;
    std::string clicked_;
};

using enum FocusDirection;

TEST_F(FocusTest, StartsOnTheTopmostControlAndFollowsEachDirectionToTheNearestOne) {
    struct Case {
        std::initializer_list<FocusDirection> path;
        const char* ends;
    };
    const Case cases[] = {
        {{}, "Play"},
        {{Down}, "Settings"},
        {{Down, Down, Down}, "More"},
        {{Down, Down, Down, Left}, "Privacy"},
        {{Down, Down, Down, Right}, "Rate"},
        // Back up from the corner: the near button above beats the far one straight up.
        {{Down, Down, Down, Left, Up}, "Exit"},
        {{Down, Right}, "Volume"},
        {{Down, Down, Down, Right, Up}, "Volume"},
        {{Down, Right, Up}, "Play"},
        // Nothing lies beyond the edges: the focus stays.
        {{Up}, "Play"},
        {{Down, Down, Down, Left, Left, Down}, "Privacy"},
    };
    for (const Case& c : cases) {
        focus_.Clear();
        volume_->SetValue(0.5f);
        EXPECT_EQ(Walk(c.path), c.ends) << "path of " << c.path.size() << " steps";
    }
}

TEST_F(FocusTest, AFocusedSliderTakesLeftAndRightAsStepsOfItsRange) {
    EXPECT_EQ(Walk({Down, Right, Right, Right}), "Volume");
    EXPECT_FLOAT_EQ(volume_->value(), 0.7f);
    EXPECT_TRUE(focus_.Move(runtime(), Left));
    EXPECT_FLOAT_EQ(volume_->value(), 0.6f);

    // Whole numbers step by at least one, and a slider at its end reports no move.
    volume_->SetMaxValue(3);
    volume_->SetWholeNumbers(true);
    volume_->SetValue(2);
    EXPECT_TRUE(focus_.Move(runtime(), Right));
    EXPECT_FLOAT_EQ(volume_->value(), 3);
    EXPECT_FALSE(focus_.Move(runtime(), Right));
    EXPECT_EQ(Focused(), "Volume");
}

TEST_F(FocusTest, SubmitClicksOnlyTheFocusedButton) {
    EXPECT_FALSE(focus_.Submit()) << "nothing focused yet";
    Walk({Down, Down});
    EXPECT_TRUE(focus_.Submit());
    Walk({Right});  // onto the slider: nothing to click
    EXPECT_FALSE(focus_.Submit());
    EXPECT_EQ(clicked_, "Exit;");
}

TEST_F(FocusTest, ControlsThatCannotBeClickedAreSkipped) {
    Find("Settings").GetComponent<Button>()->interactable = false;
    Find("Exit").SetActive(false);
    Find("More").GetComponent<Button>()->SetEnabled(false);
    EXPECT_EQ(Walk({Down}), "Volume") << "Settings and Exit are out, the slider is next below";
    EXPECT_EQ(Walk({Down}), "Rate");
    EXPECT_EQ(Walk({Left}), "Privacy") << "More is passed over";
}

TEST_F(FocusTest, APanelKeepsTheFocusOnItsOwnButtonsUntilItCloses) {
    Walk({Down, Down});
    ASSERT_EQ(Focused(), "Exit");

    // The exit question: a panel over the whole screen with two buttons.
    Object& panel = AddElement(*canvas_, "Question", {{0, 0}, {800, 600}}).object();
    panel.AddComponent<engine::Image>();
    AddButton(panel, "Yes", {{250, 250}, {100, 60}});
    AddButton(panel, "No", {{450, 250}, {100, 60}});
    focus_.Refresh(runtime());
    EXPECT_EQ(Focused(), "Yes") << "the covered button lost the focus";
    for (FocusDirection direction : {Up, Down, Right, Right}) focus_.Move(runtime(), direction);
    EXPECT_EQ(Focused(), "No") << "nothing beneath the panel is reachable";

    const auto no = [](std::string_view operation) { return operation == "No"; };
    const auto exit = [](std::string_view operation) { return operation == "Exit"; };
    ASSERT_NE(engine::FindReachableButton(runtime(), no), nullptr);
    EXPECT_EQ(engine::FindReachableButton(runtime(), exit), nullptr);

    panel.SetActive(false);
    focus_.Refresh(runtime());
    EXPECT_EQ(Focused(), "Play") << "back to the first control of the screen";
    EXPECT_EQ(engine::FindReachableButton(runtime(), no), nullptr);
}

TEST_F(FocusTest, ADestroyedControlLeavesNoDanglingFocus) {
    Walk({Down});
    runtime().Destroy(Find("Settings"));
    Step();
    EXPECT_EQ(Focused(), "none");
    focus_.Refresh(runtime());
    EXPECT_EQ(Focused(), "Play");
}

}  // namespace
