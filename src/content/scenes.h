#pragma once
// The game's scenes, registered by name with the engine.

namespace engine {
class SceneRegistry;
}

namespace content {

// The scene the app opens: a loading bar that leads to the main menu while the backend comes up.
inline constexpr const char* kFirstScene = "Boot";

// Registers "Boot", "MainMenu", "GunSelection", "LevelSelection" and "GamePlay".
void RegisterScenes(engine::SceneRegistry& registry);

}  // namespace content
