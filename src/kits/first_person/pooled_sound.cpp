#include <cmath>
#include <string>
#include <vector>

#include "platform/fps_kit.h"

namespace fps_kit {

namespace {

// A few voices are enough for the overlapping one-shots of a hunt (shots, hits, death cries);
// beyond that the oldest gives way, as a mixer with a voice limit would.
constexpr std::size_t kPoolSize = 8;

// Holds the pool's sources on its own object in the active scene, so that a scene load takes the
// pool with it and the next use makes a fresh one.
class SoundPool final : public engine::Component {
  public:
    // A free source, else the one started longest ago.
    PooledSound& Take() {
        std::erase_if(voices_, [](const Voice& voice) { return !voice.sound; });
        while (voices_.size() < kPoolSize) Add();
        Voice* chosen = &voices_.front();
        for (Voice& voice : voices_) {
            if (!voice.sound->source().isPlaying()) {
                chosen = &voice;
                break;
            }
            if (voice.started < chosen->started) chosen = &voice;
        }
        chosen->started = ++starts_;
        return *chosen->sound;
    }

  private:
    struct Voice {
        engine::Ref<PooledSound> sound;
        unsigned long long started = 0;  // order of the last start; 0 = never
    };

    void Add() {
        engine::Object& voice = object().CreateChild("PooledSound " + std::to_string(made_++));
        voice.AddComponent<engine::AudioSource>();
        voices_.push_back({voice.AddComponent<PooledSound>().ref<PooledSound>()});
    }

    std::vector<Voice> voices_;
    unsigned long long starts_ = 0;
    int made_ = 0;
};

float Finite(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

}  // namespace

engine::AudioSource& PooledSound::source() const {
    return *object().GetComponent<engine::AudioSource>();
}

void PlayClipAt(engine::Runtime& runtime, const std::string& clip, engine::Vector3 position,
                float volume, float spatialBlend, float pitch, float minDistance,
                float maxDistance) {
    if (clip.empty()) return;
    PooledSound& sound = runtime.FindOrCreate<SoundPool>("PooledSounds").Take();
    sound.object().SetWorldPosition(position);
    sound.spatialBlend = Finite(spatialBlend, 0);
    sound.pitch = Finite(pitch, 1);
    sound.minDistance = Finite(minDistance, 1);
    sound.maxDistance = Finite(maxDistance, 500);
    engine::AudioSource& source = sound.source();
    source.clip = clip;
    source.loop = false;
    source.SetVolume(volume);
    source.Play();
}

}  // namespace fps_kit
