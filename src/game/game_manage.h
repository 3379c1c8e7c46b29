#pragma once
// The hunt manager of the gameplay screen. It builds the level chosen on the level screen, puts
// the player on a random start point, shows the level's instructions, spawns the level's animals
// on distinct random spawn points when the player starts, keeps the kill counter and the shot
// banners, and ends the level with the completion panel (world frozen, reward paid, next level
// opened) or the failure panel (world running). Other components reach it through GamePlay.
//
// Drivers: GamePlay is the live manager (none outside a hunt); killing / Totalkill is the score;
// the panels below are shown or hidden as the hunt goes; the buttons are bound by operation name
// ("LevelStart", "Pause", "resume", "restart", "Home", "NextLevel", "Resst", "OffShotText").

#include <string>
#include <vector>

#include "platform/engine.h"

namespace game {

class LevelState;

class GameManage : public engine::Component {
  public:
    // The hunt manager of the current gameplay scene, set when it starts.
    static engine::Ref<GameManage> GamePlay;

    std::vector<engine::Template> Levels;  // one per level, in order; each carries a LevelState
    std::vector<engine::Ref<engine::Object>> AnimalSpawnpoint;  // world placement is used
    std::vector<engine::Ref<engine::Object>> PlayerPos;         // local placement is used
    std::vector<engine::Ref<engine::Object>> AnimalImages;      // one per level, hidden
    engine::Ref<engine::Object> player;                         // not used
    engine::Ref<engine::Object> fpsplayer;                      // the first-person player
    engine::Ref<engine::Object> CompletePanel, FailPanel;
    engine::Ref<engine::Object> LevelCompleteText;  // between the last kill and the panel
    engine::Ref<engine::Object> PausePanel, LoadingPanel, InstructionPanel;
    engine::Ref<engine::Object> FpsCanvas;  // the heads-up display
    engine::Ref<engine::Object> MiniCam;    // the minimap camera, moved onto the player
    engine::Ref<engine::Camera> fpscam;     // not used
    engine::Ref<engine::Object> bodyShotImage, HeadShotImage;
    engine::Ref<engine::Object> TouchCanvas;  // on-screen sticks and buttons
    engine::Ref<engine::Object> Panel;        // hidden at both level ends
    bool shot = false;                        // last kill shot: true = body shot, false = head shot
    engine::Ref<engine::AudioSource> Goodshot;  // played on every kill
    int killing = 0;
    int Totalkill = 0;
    int EnemyAddition = 0;                  // not used
    engine::Ref<engine::Text> TotalAimal;   // "/" and Totalkill
    engine::Ref<engine::Text> KillAnimals;  // the kill counter
    int randomposition = 0;                 // spawn point index being drawn
    engine::Ref<engine::Text> InstructionText;
    std::vector<std::string> Instructions;  // one per level
    engine::Ref<engine::AudioSource> Music, Sound;
    engine::Ref<engine::Text> TotalScore;   // balance on the completion panel
    engine::Ref<engine::Text> Levelreward;  // reward on the completion panel
    std::vector<int> usedNumbers;           // spawn points taken in this hunt
    int PlayerSpawnposition = 0;

    // Called by the kill that reaches the target.
    void LevelComplete();
    // Called when the player dies; independent of a completion already under way.
    void LevelFail();
    // Hides both shot banners 3 s (scaled) later; each kill starts one.
    engine::Routine ShottextOff();

    // Bound to the screen's buttons.
    void LevelStart();
    void Pause();
    void resume();
    void restart();
    void Home();
    void NextLevel();
    void Resst();
    void OffShotText();

    static constexpr double kCompleteBannerDelay = 2.0;  // last kill to the level-complete banner
    static constexpr double kCompletePanelDelay = 3.0;   // banner to the frozen completion panel
    static constexpr double kFailPanelDelay = 0.5;
    static constexpr double kShotBannerSeconds = 3.0;

  protected:
    void OnFirstFrame() override;

  public:
    // The LevelState of level `level_` as its template holds it; null (reported) for a level the
    // scene does not list.
    const LevelState* CurrentLevel() const;

  private:
    void PlacePlayer();
    engine::Routine Completion();
    engine::Routine Failure();
    // "Level " + level + "1" + outcome: the digit is appended, not added (level 0: "Level 01").
    std::string LevelEventName(const std::string& outcome) const;

    int level_ = 0;  // the stored "SelectedLevel" when the hunt started
};

}  // namespace game
