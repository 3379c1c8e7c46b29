#pragma once
// Drives the screens the way a player would, for tests and bots: presses buttons by the name of
// the operation they are bound to, waits, and waits for scenes. Steps, separated by ';':
//
//   press OP      click the first active, interactable button bound to OP; waits for one to appear
//   click OP      the same through the pointer: a click at the centre of that button's rectangle
//                 on the screen, through the interface's hit testing, as a player's click lands;
//                 waits while something else lies over that point
//   wait S        wait S seconds on the run's clock (unscaled, so it also passes in a frozen game)
//   scene NAME    wait until NAME is the active scene and has run its first frame
//   quit          ask the application to quit
//
// Like a player's finger, the driver never presses on a screen that has not yet been shown: a
// newly loaded scene gets its first frame before any press, click or scene step completes on it.
// A step that can't complete within its time-out fails the script.

#include <string>
#include <vector>

#include "engine/result.h"

namespace engine {
class Runtime;
}

namespace app {

class ScriptedDriver {
  public:
    struct Step {
        enum class Kind { Press, Click, Wait, Scene, Quit } kind;
        std::string argument;
        double seconds = 0;
    };

    // Fails, naming the step ("unknown script step: 'jump'"), when the script can't be read.
    engine::Status Parse(const std::string& script);

    // Called once per frame, after the frame step. Returns false once the script has failed.
    bool Update(engine::Runtime& runtime);

    bool finished() const { return next_ >= steps_.size(); }
    bool failed() const { return failed_; }
    const std::string& failure() const { return failure_; }

    static constexpr double kStepTimeout = 15.0;

  private:
    bool Fail(const std::string& why);
    // Clicks the button bound to `operation` at its centre; `covered` says whether it exists but
    // something else would take a click there.
    static bool ClickOperation(engine::Runtime& runtime, const std::string& operation,
                               bool& covered);
    // Whether the active scene has run at least one frame since it became active.
    bool SceneSettled(engine::Runtime& runtime);

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    double stepStarted_ = -1;  // unscaled time at which the current step began
    bool failed_ = false;
    const void* sceneSeen_ = nullptr;
    std::string sceneNameSeen_;
    long long sceneSeenFrame_ = 0;
    std::string failure_;
};

}  // namespace app
