#pragma once
// Parts every screen carries: its music and sound sources, the coin balance label, and the
// analytics manager object with its adapters (a manager lives with its scene, so each screen that
// sends events brings its own).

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

}  // namespace content
