// The driver's steps beyond a plain press: refused scripts, buttons pressed by their number,
// labels read as a player reads them, controls held and let go, and a reloaded screen told apart
// from the one it replaced.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/scripted_driver.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/touch_controls.h"
#include "support/engine_fixture.h"
#include "support/ui_scene.h"

namespace {

using testing_support::AddCanvas;
using testing_support::AddElement;
using testing_support::EngineHarness;

// Reads `script` and plays it frame by frame until it is done or `seconds` have passed; returns
// what went wrong: empty for nothing, "unfinished" when the time ran out.
std::string Play(EngineHarness& engine, app::ScriptedDriver& driver, const std::string& script,
                 double seconds = app::ScriptedDriver::kStepTimeout + 1) {
    if (const engine::Status parsed = driver.Parse(script); !parsed) {
        return "refused: " + parsed.error();
    }
    if (!engine.Drive(driver, seconds)) return driver.failure();
    return driver.finished() ? "" : "unfinished";
}

TEST(ScriptSteps, BadStepsAreRefusedWithWhatIsWrong) {
    const struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"jump", "unknown script step: 'jump'"},
        {"press", "unknown script step: 'press'"},
        {"press Level 1 2", "unknown script step: 'press Level 1 2'"},
        {"press Level 0",
         "bad button number in script: 'press Level 0' (buttons are numbered from 1)"},
        {"click Level -1",
         "bad button number in script: 'click Level -1' (buttons are numbered from 1)"},
        {"press Level 1.5",
         "bad button number in script: 'press Level 1.5' (buttons are numbered from 1)"},
        {"press Level 99999999999",
         "bad button number in script: 'press Level 99999999999' (buttons are numbered from 1)"},
        {"wait nan", "bad wait in script: 'wait nan' (a wait is from 0 to 1000000000 seconds)"},
        {"wait inf", "bad wait in script: 'wait inf' (a wait is from 0 to 1000000000 seconds)"},
        {"wait -1", "bad wait in script: 'wait -1' (a wait is from 0 to 1000000000 seconds)"},
        {"wait 1e10", "bad wait in script: 'wait 1e10' (a wait is from 0 to 1000000000 seconds)"},
        {"wait 1000000000", ""},
        {"pause nan", "bad pause in script: 'pause nan' (a pause is from 0 to 1000000000 seconds)"},
        {"pause -2", "bad pause in script: 'pause -2' (a pause is from 0 to 1000000000 seconds)"},
        {"pause", "bad pause in script: 'pause' (a pause is from 0 to 1000000000 seconds)"},
        {"labels now", "unknown script step: 'labels now'"},
        {"hold", "a control's name is missing in script: 'hold'"},
        {"release = 1", "a control's name is missing in script: 'release = 1'"},
        {"hold Fyre", "unknown control 'Fyre' in script: 'hold Fyre'"},
        {"hold fire", "unknown control 'fire' in script: 'hold fire'"},
        {"hold Joystick Move Y",
         "'Joystick Move Y' is an axis: hold it at a value, as in 'hold Joystick Move Y = 1', in "
         "script: 'hold Joystick Move Y'"},
        {"hold Fire = 1",
         "'Fire' is a button: hold it without a value, in script: 'hold Fire = 1'"},
        {"release Fire = 0", "release takes no value, in script: 'release Fire = 0'"},
        {"hold Joystick Move Y = 2",
         "bad value in script: 'hold Joystick Move Y = 2' (an axis is held from -1 to 1)"},
        {"hold Joystick Move Y = nan",
         "bad value in script: 'hold Joystick Move Y = nan' (an axis is held from -1 to 1)"},
        {"hold Joystick Move Y =",
         "bad value in script: 'hold Joystick Move Y =' (an axis is held from -1 to 1)"},
        {"hold Mouse X = inf",
         "bad value in script: 'hold Mouse X = inf' (pointer motion is an amount from -10000 to "
         "10000 a frame)"},
        {"hold Mouse Y = -1e300",
         "bad value in script: 'hold Mouse Y = -1e300' (pointer motion is an amount from -10000 "
         "to 10000 a frame)"},
        // As much as a float holds would turn the view by an infinite angle.
        {"hold Mouse X = 3e38",
         "bad value in script: 'hold Mouse X = 3e38' (pointer motion is an amount from -10000 to "
         "10000 a frame)"},
        {"hold Mouse X = -10000", ""},
        // A quoted step stays on the failure's one line.
        {"jump\n[error] forged", "unknown script step: 'jump\\n[error] forged'"},
        {"hold Fire\x01", "unknown control 'Fire\\x01' in script: 'hold Fire\\x01'"},
        // Every good step is read, and one bad step refuses the whole script.
        {"press Level; press Level 3; click Level 2; labels; hold Fire; release Fire; hold "
         "Joystick Look X = -0.5; release Joystick Look X; hold Mouse X = 40; wait 0.5",
         ""},
        {"labels; hold Fire =",
         "'Fire' is a button: hold it without a value, in script: 'hold Fire ='"},
        // A push step's message is read with the script; a ';' in its braces is the message's.
        {R"(push {"money": "50_10", "link": "https://a.example/;x"}; wait 1)", ""},
        {R"(push {"money": 50})",
         R"(bad push message in script: 'push {"money": 50}' (not a message: the data value )"
         R"("money" is not text (cloud messaging carries only texts: write "50", not 50)))"},
        {"push",
         "bad push message in script: 'push' (not a message: syntax error while parsing value - "
         "unexpected end of input; expected '[', '{', or a literal at line 1, column 1 (byte 0))"},
        // An unclosed message takes the rest of the script with it, and is refused.
        {"push {\"money\": \"5\"; wait 1",
         "bad push message in script: 'push {\"money\": \"5\"; wait 1' (not a message: syntax "
         "error while parsing object - invalid literal; last read: '\"5\";'; expected '}' at "
         "line 1, column 14 (byte 13))"},
    };
    for (const Case& c : cases) {
        app::ScriptedDriver driver;
        const engine::Status parsed = driver.Parse(c.script);
        EXPECT_EQ(parsed.ok(), *c.error == '\0') << c.script;
        EXPECT_EQ(parsed.error(), c.error) << c.script;
    }
}

// Buttons bound to "Level", listed as the screen shows them: on the low canvas A, a hidden one,
// the locked B and C inside a group; then D, on a canvas made first but drawn above.
struct LevelScreen {
    explicit LevelScreen(EngineHarness& engine) {
        engine::Object& high = AddCanvas(engine.runtime(), "High", 1).object();
        engine::Object& low = AddCanvas(engine.runtime(), "Low", 0).object();
        Add(low, "A", {{0, 0}, {100, 100}});
        Add(low, "Hidden", {{0, 0}, {100, 100}}).object().SetActive(false);
        Add(low, "B", {{200, 0}, {100, 100}}).interactable = false;
        engine::Object& group = AddElement(low, "Group", {{0, 200}, {400, 200}}).object();
        Add(group, "C", {{0, 0}, {100, 100}});
        Add(high, "D", {{600, 400}, {100, 100}});
    }
    engine::Button& Add(engine::Object& parent, const char* name, engine::Rect place) {
        engine::Object& object = AddElement(parent, name, place).object();
        object.AddComponent<engine::Image>();
        auto& button = object.AddComponent<engine::Button>();
        button.operation = "Level";
        button.onClick().AddListener([this, name] { clicked += name; });
        return button;
    }
    std::string clicked;
};

TEST(ScriptSteps, ANumberPicksThatButtonAsTheScreenShowsThem) {
    const struct Case {
        const char* script;
        const char* clicked;
        const char* failure;
    } cases[] = {
        {"press Level", "D", ""},
        {"press Level 1", "A", ""},
        {"click Level 1", "A", ""},
        {"press Level 3", "C", ""},
        {"press Level 4", "D", ""},
        {"press Level 2", "", "the button for 'Level 2' stayed disabled or not interactable"},
        {"click Level 2", "", "the button for 'Level 2' stayed disabled or not interactable"},
        {"press Level 5", "", "no button for 'Level 5' appeared (4 shown)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EngineHarness engine;
        LevelScreen screen(engine);
        app::ScriptedDriver driver;
        EXPECT_EQ(Play(engine, driver, c.script), c.failure);
        EXPECT_EQ(screen.clicked, c.clicked);
    }
}

TEST(ScriptSteps, LabelsAreReadOnceTheScreenHasShownItsFirstFrame) {
    EngineHarness engine;
    // As the game's screens do, the balance is filled in on the screen's first frame.
    engine.runtime().sceneRegistry().Register("Menu", [&engine](engine::Scene& scene) {
        engine::Object& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        const auto label = [&](engine::Object& parent, const char* name, const char* text) {
            auto& shown = scene.CreateObject(name, &parent).AddComponent<engine::Text>();
            shown.SetText(text);
            return &shown;
        };
        auto& coins = *label(canvas, "CoinText", "0");
        scene.CreateObject("Menu")
            .AddComponent<testing_support::Recorder>(engine.calls, "menu")
            .On(testing_support::Callback::FirstFrame, [&coins](auto&) { coins.SetText("1200"); });
        label(canvas, "Empty", "");
        label(canvas, "Clear", "invisible")->color.a = 0;
        label(canvas, "Off", "switched off")->SetEnabled(false);
        engine::Object& closed = scene.CreateObject("ClosedPanel", &canvas);
        label(closed, "Inside", "behind an inactive parent");
        closed.SetActive(false);
        label(canvas, "Banner", "LEVEL\nCOMPLETE");
        engine::Object& loose = scene.CreateObject("NoCanvas");
        label(loose, "Loose", "outside any canvas");
    });
    engine.runtime().LoadScene("Menu");
    std::ostringstream printed;
    app::ScriptedDriver driver(printed);
    EXPECT_EQ(Play(engine, driver, "labels; labels", 1), "");
    EXPECT_EQ(printed.str(),
              "CoinText: 1200\nBanner: LEVEL\\nCOMPLETE\n"
              "CoinText: 1200\nBanner: LEVEL\\nCOMPLETE\n");
}

// A pause sends the app to the background for its seconds on the run's clock and brings it
// back: the components hear each once, the return after the pause's length.
TEST(ScriptSteps, APauseTellsTheComponentsOfTheBackgroundAndOfTheReturn) {
    EngineHarness engine;
    testing_support::CallbackLog log;
    std::vector<double> heardAt;
    engine::Object& listener = engine.runtime().CreateObject("Listener");
    listener.AddComponent<testing_support::Recorder>(log, "listener")
        .On(testing_support::Callback::AppPause, [&](testing_support::Recorder&) {
            heardAt.push_back(engine.runtime().time().unscaledTime());
        });
    engine.Step();
    log.Take();
    app::ScriptedDriver driver;
    EXPECT_EQ(Play(engine, driver, "wait 1; pause 2.5; wait 0.5"), "");
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"listener.paused", "listener.resumed"}));
    ASSERT_EQ(heardAt.size(), 2u);
    EXPECT_NEAR(heardAt[1] - heardAt[0], 2.5, EngineHarness::kFrame * 1.5);
    engine.runtime().DestroyImmediately(listener);  // before the log it writes to goes
}

TEST(ScriptSteps, HeldControlsReachTheGameUntilLetGo) {
    EngineHarness engine;
    auto& controls = touch_controls::GetControls(engine.runtime());
    // The mouse holds Fire too: the script letting go must not end the mouse's hold.
    controls.SetButtonFrom("Fire", "mouse:left", true);
    app::ScriptedDriver driver;
    ASSERT_EQ(driver
                  .Parse("hold Jump; hold Fire; hold Joystick Move Y = -0.5; "
                         "hold Mouse X = 3; wait 0.1; release Jump; release Fire; "
                         "release Joystick Move Y; release Mouse X")
                  .error(),
              "");
    struct Frame {
        bool jump, fire;
        float move, look;
    };
    std::vector<Frame> frames;
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(driver.Update(engine.runtime())) << driver.failure();
        engine.Step();
        frames.push_back({controls.GetButton("Jump"), controls.GetButton("Fire"),
                          controls.GetAxisRaw("Joystick Move Y"), controls.GetAxisRaw("Mouse X")});
    }
    ASSERT_TRUE(driver.finished());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const bool held = i < 4;  // the wait spans four frames of 1/32 s
        EXPECT_EQ(frames[i].jump, held);
        EXPECT_TRUE(frames[i].fire);
        EXPECT_EQ(frames[i].move, held ? -0.5f : 0.0f);
        // Pointer motion is fed afresh for every frame, not summed.
        EXPECT_EQ(frames[i].look, held ? 3.0f : 0.0f);
    }
}

TEST(ScriptSteps, APressAfterAReloadWaitsForTheNewScreensFirstFrame) {
    EngineHarness engine;
    std::vector<bool> shownWhenPressed;
    // Reloading frees the old scene just before the new one is made, so the new one commonly
    // takes its address: only its load serial tells them apart.
    engine.runtime().sceneRegistry().Register("Hunt", [&](engine::Scene& scene) {
        auto& hunt =
            scene.CreateObject("Hunt").AddComponent<testing_support::Recorder>(engine.calls, "h");
        const auto bind = [&scene](const char* operation, auto onClick) {
            auto& button = scene.CreateObject(operation).AddComponent<engine::Button>();
            button.operation = operation;
            button.onClick().AddListener(onClick);
        };
        bind("Restart", [&engine] { engine.runtime().LoadScene("Hunt"); });
        bind("Start", [&hunt, &shownWhenPressed] {
            shownWhenPressed.push_back(hunt.Count(testing_support::Callback::FirstFrame) > 0);
        });
    });
    engine.runtime().LoadScene("Hunt");
    app::ScriptedDriver driver;
    EXPECT_EQ(Play(engine, driver, "scene Hunt; press Start; press Restart; press Start", 1), "");
    EXPECT_EQ(shownWhenPressed, (std::vector<bool>{true, true}));
}

}  // namespace
