#pragma once
// The game's sounds, synthesized while the desktop front-end starts, so that no sound files need
// shipping: the menu's music and click, the hunt's music and forest ambience, the shot that
// kills, and each species' cry. Looping clips join end to start without a seam.

#include <string>
#include <vector>

#include "render/sdl_mixer.h"

namespace render {

// Every clip, by the name the scenes and the content tables give it.
ClipTable SynthesizeClips(int sampleRate);
// Their names.
std::vector<std::string> SynthesizedClipNames();

}  // namespace render
