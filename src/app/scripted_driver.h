#pragma once
// Drives the screens the way a player would, for tests and bots: presses buttons by the name of
// the operation they are bound to, reads the labels shown, holds the game's controls, waits, and
// waits for scenes. Steps, separated by ';':
//
//   press OP      click the topmost active, interactable button bound to OP; waits for one to
//                 appear
//   press OP N    click the Nth button bound to OP, numbered from 1 as the screen shows them:
//                 canvases in draw order, each in hierarchy order (the level screen's buttons
//                 1, 2, 3... are its levels 1, 2, 3...). Inactive buttons are not counted; locked
//                 ones (disabled or not interactable) are, and the step waits for its button to
//                 appear and to be pressable
//   click OP [N]  the same through the pointer: a click at the centre of that button's rectangle
//                 on the screen, through the interface's hit testing, as a player's click lands;
//                 waits while something else lies over that point
//   labels        print the labels shown now, one a line on standard output, as NAME: TEXT (the
//                 text's object name, then its text; a line break in a text reads as \n): every
//                 enabled text with something to draw on an active object under an active,
//                 enabled canvas, in draw order, covered or not
//   hold NAME     hold the button NAME of the game's controls ("Fire", "Jump", "Forward") until
//                 released
//   hold NAME = V hold the axis NAME at V ("Joystick Move Y = 1" walks forward, "Joystick Look X
//                 = 0.5" turns right), -1 to 1; the pointer-motion axes ("Mouse X", "Mouse Y",
//                 "Mouse Scroll Wheel") take an amount from -10000 to 10000 and are fed it again
//                 every frame, as a steady sweep of the mouse
//   release NAME  let go of a held button, or bring an axis back to 0
//   wait S        wait S seconds on the run's clock (unscaled, so it also passes in a frozen game),
//                 0 to a billion (app::kMaxSeconds)
//   pause S       send the app to the background, wait S seconds on the run's clock (0 to a
//                 billion), and bring it back: the components are told of the pause and of the
//                 return, as when a phone's user leaves the game and comes back to it
//   scene NAME    wait until NAME is the active scene and has run its first frame
//   quit          ask the application to quit
//   push {json}   hand the game a push message, as an inbox file would
//   (sdk/backend/message_file.h):
//                 `push {"money": "50_10"}`; a ';' inside the braces belongs to the message
//
// Control names are the touch-controls layer's (kits/touch/touch_names.h), spaces and all; they
// are fed as the bot feeds them, and a button held by the script stays held beside the same
// button held by a key. A step that can't be read (an unknown verb or control, a number that is
// not one, NaN, infinite or out of range) fails the whole script before it starts, with one line
// that quotes the step (on one line and cut short, as the log writes text).
//
// Like a player's finger, the driver never presses on, or reads, a screen that has not yet been
// shown: a newly loaded scene (told apart by its load serial, so a reload of the same scene
// counts as new) gets its first frame before any press, click, labels or scene step completes on
// it. A step that can't complete within its time-out fails the script.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "engine/result.h"

namespace engine {
class Button;
class Runtime;
}  // namespace engine

namespace app {

class ScriptedDriver {
  public:
    struct Step {
        enum class Kind {
            Press,
            Click,
            Wait,
            Pause,
            Scene,
            Labels,
            Hold,
            Release,
            Quit,
            Push
        } kind;
        std::string argument;  // the operation, the scene, the control or the message
        double seconds = 0;    // wait, pause
        int number = 0;        // press, click: which of the operation's buttons, from 1; 0: topmost
        float value = 0;       // hold of an axis
    };

    // Labels go to standard output, or to `labels`.
    ScriptedDriver();
    explicit ScriptedDriver(std::ostream& labels);

    // Fails, naming the step ("unknown script step: 'jump'"), when the script can't be read.
    engine::Status Parse(const std::string& script);

    // Where push steps hand their messages: the host's cloud messaging. Without one, a push step
    // fails the script.
    using PushSink = std::function<engine::Status(const std::string& message)>;
    void SetPushSink(PushSink sink) { pushSink_ = std::move(sink); }

    // Called once per frame, after the frame step. Returns false once the script has failed.
    bool Update(engine::Runtime& runtime);

    // The steps read, in order.
    const std::vector<Step>& steps() const { return steps_; }
    bool finished() const { return next_ >= steps_.size(); }
    // A pause step has the app in the background now.
    bool appPaused() const { return paused_; }
    bool failed() const { return failed_; }
    const std::string& failure() const { return failure_; }

    static constexpr double kStepTimeout = 15.0;
    // The most a script moves a pointer axis in a frame, either way. The look turns by the amount
    // times its sensitivity, so a larger one could overflow the view's angle.
    static constexpr int kMaxPointerMotion = 10000;

  private:
    bool Fail(const std::string& why);
    bool RunSteps(engine::Runtime& runtime);
    // The button a press or click step means, if it can be pressed now.
    static engine::Button* Target(engine::Runtime& runtime, const Step& step);
    // Why a press or click step found no button to press.
    static std::string Missing(engine::Runtime& runtime, const Step& step);
    // Clicks `button` at its centre; `covered` says whether something else would take a click
    // there.
    static bool ClickThroughPointer(engine::Runtime& runtime, engine::Button& button,
                                    bool& covered);
    void PrintLabels(engine::Runtime& runtime);
    void Control(engine::Runtime& runtime, const Step& step);
    // Whether the active scene has run at least one frame since it became active.
    bool SceneSettled(engine::Runtime& runtime);

    std::ostream& labels_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    double stepStarted_ = -1;  // unscaled time at which the current step began
    bool paused_ = false;      // a pause step has sent the app to the background
    bool failed_ = false;
    std::uint64_t sceneSerialSeen_ = 0;  // Scene::loadSerial; 0 before any
    std::string sceneNameSeen_;
    long long sceneSeenFrame_ = 0;
    // Pointer-motion axes held by the script, with the amount fed for every frame.
    std::vector<std::pair<std::string, float>> sweeps_;
    std::string failure_;
    PushSink pushSink_;
};

}  // namespace app
