/*
 * Switches the menu's panels, opens its links and keeps the two volumes in step between sliders,
 * store and audio sources. OnFirstFrame copies the stored volumes into the sliders; OnFrame copies
 * the sliders to the store and the store to the sources. Both wait for the settings flag, which
 * Setting raises and nothing here lowers.
 */
#include "game/mainmenu.h"

#include "device/utilties.h"

#include "analytics/analytics_manager.h"
#include "game/saved_progress.h"
#include "game/scene_flow.h"

namespace game {

namespace {
void Show(const engine::Ref<engine::Object>& panel, bool shown) {
    if (auto* object = panel.Get()) object->SetActive(shown);
}
}  // namespace

void Mainmenu::OnFirstFrame() {
    auto& store = runtime().preferences();
    if (auto* label = TotalScore.Get()) {
        label->SetText(std::to_string(store.GetInt(progress::kTotalScore)));
    }
    // The sliders must take the stored values before OnFrame runs, or their authored positions
    // would overwrite the saved volumes.
    if (store.GetInt(progress::kSettingOn) == 1) {
        if (auto* slider = SoundSlider.Get())
            slider->SetValue(store.GetFloat(progress::kSoundValue));
        if (auto* slider = MusicSlider.Get())
            slider->SetValue(store.GetFloat(progress::kMusicValue));
    }
    Halvane::Analytics::AnalyticsManager::Instance()->SendEvent("MainMenu");
}

void Mainmenu::OnFrame() {
    auto& store = runtime().preferences();
    if (store.GetInt(progress::kSettingOn) != 1) return;
    // The sliders take effect live, and the menu plays music at the full stored volume.
    if (auto* slider = SoundSlider.Get()) store.SetFloat(progress::kSoundValue, slider->value());
    if (auto* slider = MusicSlider.Get()) store.SetFloat(progress::kMusicValue, slider->value());
    // Read from the store rather than the slider, so a menu with no slider set still applies the
    // stored volume.
    if (auto* sound = Sound.Get()) sound->SetVolume(store.GetFloat(progress::kSoundValue));
    if (auto* music = Music.Get()) music->SetVolume(store.GetFloat(progress::kMusicValue));
}

void Mainmenu::Play() {
    LoadSceneNow(kGunSelectionScene);
}

void Mainmenu::Exit() {
    Show(MainPanel, false);
    Show(ExitPanel, true);
}

void Mainmenu::No() {
    Show(MainPanel, true);
    Show(ExitPanel, false);
}

void Mainmenu::yes() {
    runtime().application().Quit();
}

void Mainmenu::Setting() {
    Show(MainPanel, false);
    Show(SettingPanel, true);
    // From the next OnFrame on, the sliders' positions are stored and heard, even if the player
    // moves neither.
    runtime().preferences().SetInt(progress::kSettingOn, 1);
}

void Mainmenu::SettingBack() {
    Show(MainPanel, true);
    Show(SettingPanel, false);
    // The flag stays at 1, so OnFrame goes on applying the sliders after the panel closes.
    progress::KeepSettings(runtime().preferences());
}

// Goes straight to the platform, without the online check that the store links make.
void Mainmenu::Privacy() {
    OpenLink(PrivacyLink);
}
void Mainmenu::Moreus() {
    OpenStoreLink(MoreusLink);
}
void Mainmenu::Rateus() {
    OpenStoreLink(RateusLink);
}

void Mainmenu::OpenStoreLink(const std::string& address) {
    // The store can't load offline: the player is told so rather than sent to an empty page.
    if (!Halvane::Utilties::IsConnected()) {
        Halvane::Utilties::ShowToast("No internet connection: try again when you are online");
        return;
    }
    Halvane::Utilties::OpenLinkInPlayStore(address);
}

void Mainmenu::OpenLink(const std::string& address) {
    runtime().application().OpenUrl(address);
}

}  // namespace game
