#include "game/saved_progress.h"

#include <algorithm>
#include <limits>

#include "platform/engine.h"

namespace game::progress {

std::string UnlockGunKey(int gunIndex) {
    return "UnlockGun" + std::to_string(gunIndex);
}

void PayLevelReward(engine::PreferenceStore& store, int reward) {
    // Summed wide and held to what the stored int can take: a balance near the top stays at the
    // top instead of wrapping round to a debt, and no reward takes it below 0.
    const long long balance = static_cast<long long>(store.GetInt(kTotalScore)) + reward;
    store.SetInt(kTotalScore, static_cast<int>(std::clamp<long long>(
                                  balance, 0, std::numeric_limits<int>::max())));
    store.RequestSave();
}

bool BuyGun(engine::PreferenceStore& store, int gunIndex, int price) {
    const int balance = store.GetInt(kTotalScore);
    if (balance < price) return false;
    store.SetInt(kTotalScore, balance - price);
    store.SetInt(UnlockGunKey(gunIndex), 1);
    store.RequestSave();
    return true;
}

bool IsGunOwned(const engine::PreferenceStore& store, int gunIndex) {
    return store.GetInt(UnlockGunKey(gunIndex)) == 1;
}

void OwnFirstGun(engine::PreferenceStore& store) {
    store.SetInt(UnlockGunKey(0), 1);
}

void OpenNextLevel(engine::PreferenceStore& store) {
    const int selected = store.GetInt(kSelectedLevel);
    if (selected < store.GetInt(kCompletedLevel)) return;
    store.SetInt(kCompletedLevel, selected + 1);
    store.RequestSave();
}

void KeepSettings(engine::PreferenceStore& store) {
    // The sliders' values are stored every frame while the menu shows them; saving each of
    // those would write the file every frame of a drag, so the close is the moment they count.
    store.RequestSave();
}

void ApplyAudioSettings(const engine::PreferenceStore& store, engine::AudioSource* music,
                        engine::AudioSource* sound, float musicFactor) {
    if (store.GetInt(kSettingOn) != 1) return;
    if (music) music->SetVolume(store.GetFloat(kMusicValue) * musicFactor);
    if (sound) sound->SetVolume(store.GetFloat(kSoundValue));
}

}  // namespace game::progress
