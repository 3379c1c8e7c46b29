#pragma once
// A sound attached to an object: one clip, a volume, looped or not. It plays on the process's
// audio device (see audio_device.h); a volume change reaches the voice already playing. Disabling
// the component or its object, or destroying it, stops the sound; with playOnEnable it starts
// again each time it is enabled, so set the clip and the flag before the object becomes active.

#include <memory>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/component.h"

namespace engine {

class AudioSource : public Component {
  public:
    std::string clip;
    bool loop = false;  // read when the sound starts
    bool playOnEnable = false;

    float volume() const { return volume_; }
    // Clamped to [0, 1]; not a number reads as 0.
    void SetVolume(float volume);

    // Starts the clip from its beginning (again, if it is playing). A source that is not active
    // and enabled can't play: a warning is logged. Without a clip nothing plays.
    void Play();
    void Stop();
    bool isPlaying() const;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    float volume_ = 1;
    std::weak_ptr<AudioDevice> device_;  // the device the voice plays on
    VoiceId voice_ = 0;
};

}  // namespace engine
