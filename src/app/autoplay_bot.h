#pragma once
// The bot that plays the game headless, for `hunt --autoplay`: from the main menu it opens the gun
// screen, buys the best gun it can afford and takes it, picks the highest open level and starts
// it, then turns the look input until the crosshair rests on an animal and fires, until the level
// is complete; then it goes back through the level screen and plays the next one. Idle, it stands
// still in the hunt until the animals have killed it.
//
// It plays only through what a player has: the screens' buttons (pressed by operation name) and
// the touch-controls layer's axes and buttons. It waits while a full-screen ad is up, as the
// sandbox's user closes it, and takes the completion panel's offer to double the reward when it
// is shown; whether the reward is earned is the sandbox user's doing. It reads the screens to
// decide, as a player looks at them.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Runtime;
class Object;
}  // namespace engine

namespace app {

class AutoplayBot {
  public:
    struct Options {
        int levels = 1;     // finished levels after which the bot quits
        bool idle = false;  // stand still in the hunt instead of hunting
    };
    struct LevelResult {
        int level = 0;  // index, from 0
        bool completed = false;
        int reward = 0;
        int balance = 0;
    };

    explicit AutoplayBot(Options options) : options_(options) {}

    // Called once per frame after the frame step. Returns false when the bot is stuck (a screen
    // did not answer in time); the reason is logged.
    bool Update(engine::Runtime& runtime);
    // Instead of Update while the player is out of the app (a script's pause): lets go of the
    // controls and holds the bot's patience, as nothing on the screens can move meanwhile.
    void Away(engine::Runtime& runtime);
    bool finished() const { return finished_; }
    const std::vector<LevelResult>& results() const { return results_; }

    // The line printed for a finished level: "Level 1 completed: reward 100, balance 100".
    static std::string Describe(const LevelResult& result);

    // Seconds on the run's clock a screen or a hunt may take before the bot gives up.
    static constexpr double kScreenTimeout = 30.0;
    static constexpr double kHuntTimeout = 240.0;

  private:
    bool Press(engine::Runtime& runtime, const char* operation);
    void OnGunScreen(engine::Runtime& runtime);
    void OnLevelScreen(engine::Runtime& runtime);
    void OnHunt(engine::Runtime& runtime);
    void Aim(engine::Runtime& runtime);
    enum class HuntEnd { Completed, Failed };
    void Finish(engine::Runtime& runtime, HuntEnd end);
    void ReleaseInput(engine::Runtime& runtime);
    // The completion panel shows its offer to double the reward.
    static bool OfferShown(engine::Runtime& runtime);

    Options options_;
    std::vector<LevelResult> results_;
    bool finished_ = false;
    bool stuck_ = false;
    std::string scene_;              // the active scene last seen
    std::uint64_t sceneSerial_ = 0;  // and its load, which tells a restarted hunt apart
    long long sceneFrame_ = 0;       // frame in which it became active
    double sceneSince_ = 0;          // run-clock time at which it became active
    long long lastPress_ = -1;       // frame of the last press: one press per frame
    bool huntStarted_ = false;
    bool huntOver_ = false;
    bool offerTaken_ = false;  // the completion panel's reward offer was pressed
    bool leaving_ = false;     // the panel's way out was pressed
    int balanceAtStart_ = 0;
    int level_ = 0;
};

}  // namespace app
