#pragma once
// The game's saved progress: the preference keys every screen reads and writes, and the rules
// that change them. Screens read what they need when they start and write at the moment a choice
// is made; nothing here caches a value across scenes. Progress made for good (a reward paid, a
// level opened, a gun bought, the settings closed) also asks the store to reach the disk at the
// end of the frame, so that a crash later in the session keeps it.

#include <string>

namespace engine {
class PreferenceStore;
class AudioSource;
}  // namespace engine

namespace game::progress {

inline constexpr const char* kTotalScore = "TotalScore";          // int: the coin balance
inline constexpr const char* kSelectedLevel = "SelectedLevel";    // int: level the hunt builds
inline constexpr const char* kCompletedLevel = "CompletedLevel";  // int: highest open level
inline constexpr const char* kSettingOn = "SettingOn";    // int: 1 once settings were opened
inline constexpr const char* kSoundValue = "SoundValue";  // float 0..1: sound-effect volume
inline constexpr const char* kMusicValue = "MusicValue";  // float 0..1: music volume
inline constexpr const char* kAutofire = "Autofire";      // int: 1 = auto-fire on

// "UnlockGun" + the gun index in decimal ("UnlockGun0"): 1 = owned.
std::string UnlockGunKey(int gunIndex);

// Completion pays the level's reward, also on a replay. The balance stays between 0 and the
// largest stored int. Asks for a save.
void PayLevelReward(engine::PreferenceStore& store, int reward);

// A purchase is allowed only when the balance covers the price; it owns the gun and never takes
// the balance below 0. Returns whether the gun was bought; a purchase asks for a save.
bool BuyGun(engine::PreferenceStore& store, int gunIndex, int price);
bool IsGunOwned(const engine::PreferenceStore& store, int gunIndex);
// Every opening of the gun screen owns gun 0 first.
void OwnFirstGun(engine::PreferenceStore& store);

// Completing the highest open level (or one past it) opens the next; replays open nothing. A
// level opened asks for a save.
void OpenNextLevel(engine::PreferenceStore& store);
// The settings panel was closed: the volumes its sliders set are kept. Asks for a save.
void KeepSettings(engine::PreferenceStore& store);

// The stored volumes apply only once the settings panel has been opened; until then the scenes'
// built-in volumes stand. The gameplay screen plays music at half the stored volume.
inline constexpr float kMenuMusicFactor = 1.0f;
inline constexpr float kGameplayMusicFactor = 0.5f;
void ApplyAudioSettings(const engine::PreferenceStore& store, engine::AudioSource* music,
                        engine::AudioSource* sound, float musicFactor);

}  // namespace game::progress
