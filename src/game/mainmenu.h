#pragma once
// The main menu: the coin balance, Play, the settings panel with the two volume sliders, the exit
// confirmation and the three link buttons.

#include <string>

#include "platform/engine.h"

namespace game {

class Mainmenu : public engine::Component {
  public:
    engine::Ref<engine::Object> MainPanel, ExitPanel, SettingPanel;
    std::string PrivacyLink, MoreusLink, RateusLink;  // authored web or store addresses
    engine::Ref<engine::AudioSource> Music, Sound;
    engine::Ref<engine::Slider> MusicSlider, SoundSlider;  // 0.0 to 1.0
    engine::Ref<engine::Text> TotalScore;

    // Bound to the screen's buttons.
    void Play();
    void Exit();
    void No();
    void yes();
    void Setting();
    void SettingBack();
    void Privacy();
    void Moreus();
    void Rateus();

  protected:
    void OnFirstFrame() override;
    void OnFrame() override;

  private:
    void OpenLink(const std::string& address);
    // The store's pages, through the app's utility class, when the device is online.
    void OpenStoreLink(const std::string& address);
};

}  // namespace game
