// The tutorial overlay on screens of several sizes: the cut-out over its target, the bubble on the
// side of the screen that has room and scaled with the screen, the placement waiting on real
// time (also in a frozen game), and the requests it can't serve.
#include "tutorial/tutorial_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/engine_fixture.h"

namespace {

using Halvane::Tutorial::TutorialPointerType;
using Halvane::Tutorial::TutorialView;
using testing_support::EngineHarness;

// An overlay with one pointer (ShopBuy, with a cut-out and a darkening panel, or without a
// cut-out) over a screen canvas holding one target button.
class Overlay : public EngineHarness {
  public:
    // The screen size is set before either canvas exists. The overlay's canvas gets the higher
    // sort order, 50 against 0, and the constructor ends by closing the view, so a test starts
    // with nothing open.
    Overlay(int width, int height, bool withCutOut = true) {
        runtime().application().SetScreenSize(width, height);
        engine::Object& screen = Canvas("Screen", 0);
        target = &Child(screen, "Target").AddComponent<engine::RectTransform>();
        // In canvas units, not pixels: the size on the screen follows the canvas scale, which is
        // why the tests compare ScreenRect() values.
        target->sizeDelta = {240, 80};

        engine::Object& overlayCanvas = Canvas("Overlay", 50);
        engine::Object& root = Child(overlayCanvas, "TutorialView");
        Stretch(root.AddComponent<engine::RectTransform>());
        view = &root.AddComponent<TutorialView>();
        TutorialView::Pointer pointer;
        pointer.PointerType = TutorialPointerType::ShopBuy;
        engine::Object& panel = Child(root, "Panel");
        Stretch(panel.AddComponent<engine::RectTransform>());
        pointer.PointerPanel =
            panel.GetComponent<engine::RectTransform>()->ref<engine::RectTransform>();
        engine::Object& cutOut = Child(panel, "CutOut");
        cutOut.AddComponent<engine::RectTransform>();
        auto& hole = cutOut.AddComponent<engine::Image>();
        hole.raycastTarget = false;
        // Two children share the name and each has an image; only the first is kept, and its alpha
        // is what the tests read to tell a hidden placement from a finished one.
        shade = &Child(cutOut, "Shade").AddComponent<engine::Image>();
        Child(cutOut, "Shade").AddComponent<engine::Image>();
        // Only the image reference tells the two kinds of overlay apart. The cut-out object and
        // PlaceForDescription are there either way, so CutOutRect() can be called in both.
        if (withCutOut) pointer.PointerImage = hole.ref<engine::Image>();
        pointer.PlaceForDescription =
            cutOut.GetComponent<engine::RectTransform>()->ref<engine::RectTransform>();
        // Starts inactive, so a test that later finds the panel active knows that opening the view
        // did it.
        panel.SetActive(false);
        view->pointers.push_back(pointer);

        bubble = &Child(root, "Bubble").AddComponent<engine::RectTransform>();
        bubble->sizeDelta = {400, 100};
        bubble->object().AddComponent<engine::Image>();
        arrow = &Child(root, "Arrow").AddComponent<engine::RectTransform>();
        arrow->sizeDelta = {20, 20};
        engine::Object& blocker = Child(root, "Blocker");
        Stretch(blocker.AddComponent<engine::RectTransform>());
        view->descriptionPanel = bubble->ref<engine::RectTransform>();
        view->descriptionArrow = arrow->ref<engine::RectTransform>();
        view->clickBlocker = blocker.ref();
        // Comes last, once the pointer, bubble, arrow and blocker are all assigned.
        view->Close();
    }

    // Points at the target placed at `pixel` (its centre, in screen pixels), and waits for the
    // placement.
    engine::Status OpenAt(engine::Vector2 pixel,
                          TutorialPointerType type = TutorialPointerType::ShopBuy) {
        // Turns pixels into the canvas's units, measured from the screen's centre. On 1280x720 the
        // pixel (1088, 612) is (448, 252) from the centre; at a scale of 0.5 that would be an
        // anchored position of (896, 504).
        const float scale = target->rootCanvas()->scale();
        target->anchoredPosition = (pixel - Screen() * 0.5f) * (1.0f / scale);
        engine::Status opened = view->Open(target->rootCanvas(), target, type, {0, 0}, "Buy here");
        // Longer than the view's wait before it places things. It runs after a refused request
        // too, so a test of one also sees that nothing appears late.
        Run(0.7);
        return opened;
    }
    engine::Vector2 Screen() {
        const auto& app = runtime().application();
        return {static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight())};
    }
    // The fixture adds a single pointer, so index 0 is the one under test.
    engine::Rect CutOutRect() { return view->pointers[0].PlaceForDescription->ScreenRect(); }

    // Set by the constructor and not owned: the objects belong to the harness's runtime, so these
    // are good only while the overlay lives and its objects aren't destroyed.
    TutorialView* view = nullptr;
    engine::RectTransform* target = nullptr;
    engine::RectTransform* bubble = nullptr;
    engine::RectTransform* arrow = nullptr;
    engine::Image* shade = nullptr;

  private:
    // Both canvases get the same reference resolution and match, so they scale alike and a length
    // in one equals the same length in the other. The cut-out lies on one canvas and its target on
    // the other, so differing settings would make their units disagree.
    engine::Object& Canvas(const std::string& name, int order) {
        engine::Object& object = runtime().CreateObject(name);
        object.AddComponent<engine::RectTransform>();
        auto& canvas = object.AddComponent<engine::Canvas>();
        canvas.referenceResolution = TutorialView::StandartResolution;
        canvas.matchWidthOrHeight = 0.5f;
        canvas.sortOrder = order;
        return object;
    }
    static engine::Object& Child(engine::Object& parent, const std::string& name) {
        return parent.scene().CreateObject(name, &parent);
    }
    // Anchors on the parent's opposite corners with no extra size make the rectangle follow the
    // parent's, whatever the screen size.
    static void Stretch(engine::RectTransform& rect) {
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
    }
};

// More than touching: a pixel's rounding at a shared edge is not an overlap.
bool Overlaps(engine::Rect a, engine::Rect b) {
    // The rectangles must share more than one pixel on both axes. With a's right edge at 100, a b
    // starting at 99.5 doesn't count, since 100.5 < 100 fails, while one starting at 98 passes
    // that comparison.
    const float p = 1;
    return a.min.x + p < b.max().x && b.min.x + p < a.max().x && a.min.y + p < b.max().y &&
           b.min.y + p < a.max().y;
}

bool OnScreen(engine::Rect r, engine::Vector2 screen) {
    // Half a pixel of rounding is forgiven at each edge: a left edge at -0.4 is on the screen, one
    // at -0.6 is not.
    const float slack = 0.5f;
    return r.min.x >= -slack && r.min.y >= -slack && r.max().x <= screen.x + slack &&
           r.max().y <= screen.y + slack;
}

// Runs each of the five targets on each of the five screens, 25 overlays in all. `what` names the
// combination in a failure, since the loops share the same expectations.
TEST(TutorialViewTest, TheBubbleSitsBesideTheTargetOnTheSideWithRoomAtEverySize) {
    struct Screen {
        float width, height;
    };
    struct Target {
        const char* where;
        float x, y;    // fractions of the screen
        float dx, dy;  // the side the bubble must lie on
    };
    // Three 16:9 sizes, a narrower 4:3 screen and a wider 20:9 one, so that both the scale and the
    // proportions vary.
    const Screen screens[] = {{1920, 1080}, {1280, 720}, {3840, 2160}, {1024, 768}, {2400, 1080}};
    const Target targets[] = {
        {"top right", 0.85f, 0.85f, -1, -1}, {"bottom left", 0.15f, 0.15f, 1, 1},
        {"top left", 0.15f, 0.85f, 1, -1},   {"bottom right", 0.85f, 0.12f, -1, 1},
        {"centre", 0.5f, 0.5f, 1, 1},
    };
    for (const Screen& s : screens) {
        for (const Target& t : targets) {
            // A new overlay for each case, so no placement is left over from the one before.
            Overlay overlay(static_cast<int>(s.width), static_cast<int>(s.height));
            const engine::Vector2 at{t.x * s.width, t.y * s.height};
            ASSERT_TRUE(overlay.OpenAt(at));
            const std::string what = std::string(t.where) + " on " +
                                     std::to_string(static_cast<int>(s.width)) + "x" +
                                     std::to_string(static_cast<int>(s.height));
            const engine::Rect target = overlay.target->ScreenRect();
            const engine::Rect cutOut = overlay.CutOutRect();
            EXPECT_NEAR(cutOut.center().x, target.center().x, 1) << what;
            EXPECT_NEAR(cutOut.size.x, target.size.x, 1) << what;
            EXPECT_NEAR(cutOut.size.y, target.size.y, 1) << what;
            const engine::Rect bubble = overlay.bubble->ScreenRect();
            // Multiplying by the expected direction lets one comparison serve both sides. For a
            // target at the top right, dx is -1 and the bubble's centre must be left of it: a
            // difference of -300 becomes 300 and passes.
            EXPECT_GT((bubble.center().x - at.x) * t.dx, 0) << what;
            EXPECT_GT((bubble.center().y - at.y) * t.dy, 0) << what;
            // The side checks look at centres only; a bubble on the right side could still cover
            // part of the target.
            EXPECT_FALSE(Overlaps(bubble, target)) << what;
            EXPECT_TRUE(OnScreen(bubble, overlay.Screen())) << what;
            // The arrow points from the bubble's edge towards the target.
            const engine::Vector2 up = overlay.arrow->up();
            // The arrow's up vector must be the unit vector from its centre to the target's: an
            // offset of (30, 40) has length 50 and gives (0.6, 0.8).
            const engine::Vector2 towards = at - overlay.arrow->ScreenRect().center();
            const float length = std::hypot(towards.x, towards.y);
            EXPECT_NEAR(up.x, towards.x / length, 1e-4) << what;
            EXPECT_NEAR(up.y, towards.y / length, 1e-4) << what;
            // The bubble lies on the (dx, dy) side, so the arrow must point the opposite way on
            // both axes.
            EXPECT_GT(up.x * -t.dx, 0) << what;
            EXPECT_GT(up.y * -t.dy, 0) << what;
            EXPECT_EQ(overlay.shade->color.a, TutorialView::DEFAULT_POINTER_ALPHA) << what;
        }
    }
}

// The target is at the same fraction of both screens, (1500, 800) and (3000, 1600). A bubble
// offset fixed in pixels would come out equal on the two and fail.
TEST(TutorialViewTest, OffsetsDoubleOnAScreenTwiceAsLarge) {
    engine::Vector2 offsets[2];
    const float scales[] = {1, 2};
    for (int i = 0; i < 2; ++i) {
        Overlay overlay(static_cast<int>(1920 * scales[i]), static_cast<int>(1080 * scales[i]));
        const engine::Vector2 at{1500.0f * scales[i], 800.0f * scales[i]};
        ASSERT_TRUE(overlay.OpenAt(at));
        offsets[i] = overlay.bubble->ScreenRect().center() - at;
    }
    EXPECT_NEAR(offsets[1].x, 2 * offsets[0].x, 0.5);
    EXPECT_NEAR(offsets[1].y, 2 * offsets[0].y, 0.5);
}

TEST(TutorialViewTest, PlacementWaitsOnRealTimeBehindTheClickBlocker) {
    Overlay overlay(1280, 720);
    overlay.runtime().time().SetTimeScale(0);  // a frozen game
    // Opens the view directly rather than through OpenAt(), which would run past the wait that
    // this test looks into.
    overlay.target->anchoredPosition = {300, -200};
    ASSERT_TRUE(overlay.view->Open(overlay.target->rootCanvas(), overlay.target,
                                   TutorialPointerType::ShopBuy, {0, 0}, "Buy here"));
    overlay.Run(0.3);
    EXPECT_TRUE(overlay.view->clickBlocker->activeSelf());
    EXPECT_EQ(overlay.shade->color.a, 0) << "transparent while it moves";
    // 0.7 seconds in total, the same as OpenAt() allows. The placement must therefore come after
    // 0.3 and no later than 0.7, even with game time stopped.
    overlay.Run(0.4);
    EXPECT_FALSE(overlay.view->clickBlocker->activeSelf());
    EXPECT_EQ(overlay.shade->color.a, TutorialView::DEFAULT_POINTER_ALPHA);
    overlay.view->Close();
    EXPECT_FALSE(overlay.view->pointers[0].PointerPanel->object().activeSelf());
    EXPECT_FALSE(overlay.bubble->object().activeSelf());
}

// Closed (skipped) before the placement comes due: the placement still runs, as the overlay's
// waits do, but shows nothing of a closed overlay.
TEST(TutorialViewTest, AnOverlayClosedWhileItWaitsStaysClosed) {
    Overlay overlay(1280, 720);
    engine::Object& root = overlay.view->object();
    engine::Object& ripple = root.scene().CreateObject("Ripple", &root);
    // The fixture sets no ripple, so this test adds one to see that the late placement doesn't
    // leave it showing.
    overlay.view->rippleTf =
        ripple.AddComponent<engine::RectTransform>().ref<engine::RectTransform>();
    ASSERT_TRUE(overlay.view->Open(overlay.target->rootCanvas(), overlay.target,
                                   TutorialPointerType::ShopBuy, {0, 0}, "Buy here"));
    overlay.Run(0.3);
    overlay.view->Close();
    // Goes on to a full second after opening, well past the moment the placement comes due, so
    // anything it wrongly showed would be seen below.
    overlay.Run(0.7);
    EXPECT_FALSE(ripple.activeSelf());
    EXPECT_FALSE(overlay.view->pointers[0].PointerPanel->object().activeSelf());
    EXPECT_FALSE(overlay.view->clickBlocker->activeSelf());
    EXPECT_FALSE(overlay.bubble->object().activeSelf());
}

TEST(TutorialViewTest, RequestsItCannotServeLeaveTheScreenUsable) {
    {
        Overlay overlay(1280, 720);
        // The fixture's only pointer is for ShopBuy, so this type matches none.
        const engine::Status missing = overlay.OpenAt({600, 300}, TutorialPointerType::ShopExit);
        ASSERT_FALSE(missing);
        EXPECT_EQ(missing.error(), "Not found tutorial pointer for type 'ShopExit'.");
        // A blocker left active would keep catching clicks with no pointer shown.
        EXPECT_FALSE(overlay.view->clickBlocker->activeSelf());
        EXPECT_FALSE(overlay.bubble->object().activeSelf());
    }
    {
        // The target goes away while the pointer waits.
        Overlay overlay(1280, 720);
        ASSERT_TRUE(overlay.view->Open(overlay.target->rootCanvas(), overlay.target,
                                       TutorialPointerType::ShopBuy, {0, 0}, "Buy"));
        // Open() has already succeeded, so the loss of the target can show only in the state after
        // the wait: the blocker must be released and the panel hidden.
        overlay.target->object().SetActive(false);
        overlay.Run(0.7);
        EXPECT_FALSE(overlay.view->clickBlocker->activeSelf());
        EXPECT_FALSE(overlay.view->pointers[0].PointerPanel->object().activeSelf());
    }
    {
        // A target far off the screen: the bubble is still read on it.
        Overlay overlay(1280, 720);
        // On 1280x720 this lies (4360, -3360) pixels from the centre. The request still succeeds;
        // only the bubble is held to the screen.
        ASSERT_TRUE(overlay.OpenAt({5000, -3000}));
        EXPECT_TRUE(OnScreen(overlay.bubble->ScreenRect(), overlay.Screen()));
    }
    {
        // A pointer without a cut-out is shown at once, with nothing to place.
        Overlay overlay(1280, 720, false);
        ASSERT_TRUE(overlay.view->Open(overlay.target->rootCanvas(), overlay.target,
                                       TutorialPointerType::ShopBuy, {0, 0}, "Look"));
        // Checked without running a frame, so the panel has to be active as soon as Open()
        // returns.
        EXPECT_TRUE(overlay.view->pointers[0].PointerPanel->object().activeSelf());
        EXPECT_FALSE(overlay.view->clickBlocker->activeSelf());
    }
}

TEST(TutorialViewTest, InstanceIsNoneUntilAnOverlayExists) {
    EngineHarness run;
    EXPECT_EQ(TutorialView::Instance(), nullptr);
    // Asked twice, because a first call that created an overlay as a side effect would be given
    // away by the second.
    EXPECT_EQ(TutorialView::Instance(), nullptr);
    auto& view = run.runtime().CreateObject("TutorialView").AddComponent<TutorialView>();
    // No frame is run in between: the component is the instance as soon as it has been added.
    EXPECT_EQ(TutorialView::Instance(), &view);
}

}  // namespace
