#pragma once
// Parts every screen carries: its music and sound sources, the coin balance label, the
// analytics manager object with its adapters (a manager lives with its scene, so each screen that
// sends events brings its own), and the low-memory dialog.

#include <string>

#include "platform/engine.h"

namespace content {

// A looped source (music, ambience) starts with the scene; one on demand waits to be played.
enum class Playback { Looped, OnDemand };
engine::AudioSource& AddAudio(engine::Scene& scene, const std::string& name,
                              const std::string& clip, float volume, Playback playback);

// The coin icon and balance label in the top-right corner.
engine::Ref<engine::Text> AddCoinLabel(engine::Object& parent);

// The manager object with the backend, social and engine-service adapters, in that order.
void AddAnalyticsManager(engine::Scene& scene);

// The low-memory dialog on a canvas above the screen's own: hidden until the memory advisor
// finds memory critical, then a shade over the whole screen, so that nothing else can be
// pressed, with a card whose one button quits the game.
void AddLowMemoryDialog(engine::Scene& scene);

}  // namespace content
