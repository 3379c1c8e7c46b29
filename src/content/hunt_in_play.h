#pragma once
// Whether the hunt is being played, as against a screen or panel being used: the hunt is the
// active scene and no panel with buttons lies over the centre of the screen (the instructions,
// pause, the level's end). While it is, the desktop pointer looks around and the pad walks and
// shoots; otherwise both work the interface.

namespace engine {
class Runtime;
}

namespace content {

bool HuntIsBeingPlayed(engine::Runtime& runtime);

}  // namespace content
