// The outline effect and text labels carry only what the renderer reads; what matters is that
// the game finds them as the engine types it already handles.

#include <gtest/gtest.h>

#include "platform/outline_kit.h"
#include "platform/text_kit.h"
#include "support/engine_fixture.h"

namespace {

using DataKitsTest = testing_support::EngineTest;

TEST_F(DataKitsTest, AnOutlineIsSwitchedByItsEnabledFlag) {
    auto& animal = runtime().CreateObject("Animal");
    auto& outline = animal.AddComponent<outline_kit::Outline>();
    outline.SetEnabled(false);
    EXPECT_FALSE(outline.IsActiveAndEnabled());
    outline.SetEnabled(true);
    EXPECT_TRUE(outline.IsActiveAndEnabled());
    EXPECT_EQ(runtime().FindObjectOfType<outline_kit::Outline>(), &outline);
}

TEST_F(DataKitsTest, ALabelIsAnInterfaceText) {
    auto& label = runtime().CreateObject("Score").AddComponent<text_kit::TextLabel>();
    label.SetText("120");
    label.outlineWidth = 0.2f;
    const engine::Text* text = label.object().GetComponent<engine::Text>();
    ASSERT_EQ(text, &label);
    EXPECT_EQ(text->text(), "120");
    EXPECT_GT(text->PreferredSize().x, 0.0f);
}

}  // namespace
