// The slide runs on real time: it moves while the game is frozen and jumps back every pass.

#include <gtest/gtest.h>

#include "support/engine_fixture.h"
#include "world/anim_smooth_move.h"

namespace {

TEST(AnimSmoothMoveTest, SlidesOnRealTimeAtTimeScaleZeroAndStartsAgainEachPass) {
    testing_support::EngineHarness run;
    engine::Object& element = run.runtime().CreateObject("Strip");
    auto& rect = element.AddComponent<engine::RectTransform>();
    auto& slide = element.AddComponent<Halvane::Quality::AnimSmoothMove>();
    slide.tfObject = rect.ref<engine::RectTransform>();
    slide.insialPosition = -300;
    run.runtime().time().SetTimeScale(0);
    run.Frame();
    const float start = rect.anchoredPosition.x;
    run.Run(2);
    EXPECT_NEAR(rect.anchoredPosition.x - start, 2 * 150, 6) << "150 units a second, frozen game";
    run.Run(3.1);
    EXPECT_LT(rect.anchoredPosition.x, -300 + 150) << "back at the start after 5 s";
}

}  // namespace
