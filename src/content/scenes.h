#pragma once
// The game's scenes, registered by name with the engine, and what hosts need to know of their
// buttons to play them without a pointer.

#include <string_view>

namespace engine {
class SceneRegistry;
}

namespace content {

// The scene the app opens: a loading bar that leads to the main menu while the backend comes up.
inline constexpr const char* kFirstScene = "Boot";

// Registers "Boot", "MainMenu", "GunSelection", "LevelSelection" and "GamePlay".
void RegisterScenes(engine::SceneRegistry& registry);

// Whether the button bound to `operation` leads back out of its screen or panel: what a
// gamepad's B button presses.
bool IsWayBack(std::string_view operation);
// The hunt's pause button, which a gamepad's Start presses.
inline constexpr std::string_view kPauseOperation = "Pause";

}  // namespace content
