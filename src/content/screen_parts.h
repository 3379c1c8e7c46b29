#pragma once
// Parts every screen carries: its music and sound sources, the coin balance label, the
// analytics manager object with its adapters (a manager lives with its scene, so each screen that
// sends events brings its own), the strip behind the top banner, and the low-memory dialog.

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

// The strip the top banner lies on, along the top of `canvas` behind the screen: as tall as the
// room the screens make for the banner, and there only while ads are on, so that the room reads
// as the banner's place also between two banners (each refresh leaves it empty for about 10 s).
void AddBannerBacking(engine::Object& canvas);

// The low-memory dialog on a canvas above the screen's own: hidden until the memory advisor
// finds memory critical, then a shade over the whole screen, so that nothing else can be
// pressed, with a card whose one button quits the game. The rectangle banner steps aside while
// it shows, as it would cover the card's message.
void AddLowMemoryDialog(engine::Scene& scene);

}  // namespace content
