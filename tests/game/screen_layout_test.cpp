// The screens' layout at the reference size: nothing a player presses or drags lies off the
// screen, on any screen or any of its panels, shown or not.

#include <gtest/gtest.h>

#include <string>

#include "game/saved_progress.h"
#include "platform/engine.h"
#include "support/game_run.h"

namespace {

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y &&
           inner.max().x <= outer.max().x && inner.max().y <= outer.max().y;
}

template <class Control>
void ExpectOnScreen(engine::Runtime& runtime, const std::string& scene, const char* kind) {
    const engine::Rect screen{{0, 0}, {1280, 720}};
    for (Control* control : runtime.FindObjectsOfType<Control>()) {
        const auto* rect = control->object().template GetComponent<engine::RectTransform>();
        if (!rect) continue;
        EXPECT_TRUE(Inside(rect->ScreenRect(), screen))
            << scene << ": the " << kind << " " << control->object().name();
    }
}

TEST(ScreenLayout, EveryButtonAndSliderLiesWhollyOnTheScreen) {
    testing_support::GameRun run;
    run.runtime().application().SetScreenSize(1280, 720);
    run.store().SetInt(game::progress::kSelectedLevel, 0);
    for (const std::string scene : {"MainMenu", "GunSelection", "LevelSelection", "GamePlay"}) {
        run.Open(scene);
        ExpectOnScreen<engine::Button>(run.runtime(), scene, "button");
        ExpectOnScreen<engine::Slider>(run.runtime(), scene, "slider");
    }
}

}  // namespace
