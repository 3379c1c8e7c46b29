/*
 * Creates the audio sources, coin balance and analytics object that scene builders share. The
 * audio and coin helpers hand back what they made, so that the builder can wire it into its
 * screen's component.
 */
#include "content/screen_parts.h"

#include "analytics/analytics_manager.h"
#include "analytics/engine_analytics_adapter.h"
#include "analytics/facebook_analytics_adapter.h"
#include "analytics/firebase_analytics_adapter.h"
#include "content/ui_kit.h"

namespace content {

engine::AudioSource& AddAudio(engine::Scene& scene, const std::string& name,
                              const std::string& clip, float volume, Playback playback) {
    // One choice sets both flags: Looped repeats and starts by itself, OnDemand does neither.
    const bool looped = playback == Playback::Looped;
    auto& source = scene.CreateObject(name).AddComponent<engine::AudioSource>();
    source.clip = clip;
    source.SetVolume(volume);
    source.loop = looped;
    source.playOnEnable = looped;
    return source;
}

engine::Ref<engine::Text> AddCoinLabel(engine::Object& parent) {
    AddImage(parent, "Coin", {{470, 310}, {48, 48}}, {0.95f, 0.78f, 0.2f, 1}, "coin");
    // Only the text is returned, since the balance changes and the icon doesn't.
    return AddLabel(parent, "TotalScore", "0", {{570, 310}, {160, 60}}, 40).ref<engine::Text>();
}

void AddAnalyticsManager(engine::Scene& scene) {
    engine::Object& manager = scene.CreateObject("AnalyticsManager");
    // The adapters go on the same object ahead of the manager, so they are in place when it is
    // added.
    manager.AddComponent<Halvane::Analytics::Adapter::FirebaseAnalyticsAdapter>();
    manager.AddComponent<Halvane::Analytics::Adapter::FacebookAnalyticsAdapter>();
    manager.AddComponent<Halvane::Analytics::Adapter::EngineAnalyticsAdapter>();
    manager.AddComponent<Halvane::Analytics::AnalyticsManager>();
}

}  // namespace content
