#pragma once
// The four screens' scene names and the two ways of moving between them: at once, through the
// engine's scene loader, or through a screen's loading panel, which shows a five-second bar.

#include <optional>
#include <string>

namespace engine {
class Object;
}

namespace game {

inline constexpr const char* kMainMenuScene = "MainMenu";
inline constexpr const char* kGunSelectionScene = "GunSelection";
inline constexpr const char* kLevelSelectionScene = "LevelSelection";
inline constexpr const char* kGamePlayScene = "GamePlay";

// Loads the scene at the end of this frame.
void LoadSceneNow(const std::string& scene);

// Shows the loading panel, then, when given, writes its next scene; the panel starts loading in
// the next frame. A panel without a Loading component is reported and left alone.
void LoadThroughPanel(engine::Object* loadingPanel, const std::optional<std::string>& nextScene);

}  // namespace game
