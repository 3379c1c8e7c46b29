#pragma once
// Whether the hunt is being played, as against a screen or panel being used: the hunt is the
// active scene, its manager has had its first frame, no loading panel is up and no panel with
// buttons lies over the centre of the screen (the instructions, pause, the level's end). While it
// is, the desktop pointer is captured to look around and the screens are not navigated; the
// names the pad and keys feed reach the game either way, as the game reads them itself.

namespace engine {
class Runtime;
}

namespace content {

bool HuntIsBeingPlayed(engine::Runtime& runtime);

}  // namespace content
