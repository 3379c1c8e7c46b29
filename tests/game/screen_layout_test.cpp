// The screens' layout at the reference size: nothing a player presses or drags lies off the
// screen, on any screen or any of its panels, shown or not; and every screen and panel that can
// be left has a way back that a gamepad's B finds.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "engine/ui/focus.h"
#include "game/gun_selection_tutorial.h"
#include "game/saved_progress.h"
#include "platform/engine.h"
#include "support/game_run.h"

namespace {

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y &&
           inner.max().x <= outer.max().x && inner.max().y <= outer.max().y;
}

// Every object of the scene, shown or hidden.
void ForEachObject(engine::Object& object, const std::function<void(engine::Object&)>& visit) {
    visit(object);
    for (engine::Object* child : object.children()) ForEachObject(*child, visit);
}

TEST(ScreenLayout, EveryButtonAndSliderLiesWhollyOnTheScreen) {
    testing_support::GameRun run;
    run.runtime().application().SetScreenSize(1280, 720);
    run.store().SetInt(game::progress::kSelectedLevel, 0);
    const engine::Rect screen{{0, 0}, {1280, 720}};
    for (const std::string scene : {"MainMenu", "GunSelection", "LevelSelection", "GamePlay"}) {
        run.Open(scene);
        int controls = 0;
        for (engine::Object* root : run.runtime().activeScene()->roots()) {
            ForEachObject(*root, [&](engine::Object& object) {
                const bool control =
                    object.GetComponent<engine::Button>() || object.GetComponent<engine::Slider>();
                const auto* rect = object.GetComponent<engine::RectTransform>();
                if (!control || !rect) return;
                ++controls;
                EXPECT_TRUE(Inside(rect->ScreenRect(), screen)) << scene << ": " << object.name();
            });
        }
        EXPECT_GT(controls, 2) << scene;
    }
}

TEST(ScreenLayout, EveryScreenAndPanelThatCanBeLeftHasAWayBack) {
    struct Case {
        const char* scene;
        std::vector<const char*> presses;  // what opens the panel
        const char* wayBack;
    };
    const Case cases[] = {
        {"MainMenu", {"Setting"}, "SettingBack"},
        {"MainMenu", {"Exit"}, "No"},
        {"GunSelection", {}, "Back"},
        {"GunSelection", {"arrownext", "Buy"}, "CloseInsufficientcoinspanel"},
        {"LevelSelection", {}, "Back"},
        {"GamePlay", {"LevelStart", "Pause"}, "resume"},
    };
    for (const Case& c : cases) {
        testing_support::GameRun run;
        run.store().SetInt(game::progress::kSelectedLevel, 0);
        run.store().SetInt(game::kGunTutorialShownKey, 1);  // the screens as later visits see them
        run.Open(c.scene);
        for (const char* operation : c.presses) {
            ASSERT_TRUE(run.Press(operation)) << c.scene << ": " << operation;
            run.Frame();
        }
        const engine::Button* way = engine::FindReachableButton(run.runtime(), content::IsWayBack);
        ASSERT_TRUE(way) << c.scene << " after " << c.presses.size() << " presses";
        EXPECT_EQ(way->operation, c.wayBack) << c.scene;
    }
}

}  // namespace
