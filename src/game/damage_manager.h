#pragma once
// The kill and death of one huntable animal, on its root object. A kill (from the aim check)
// swaps the animal for its corpse at once, drops a pickup and scores the kill with the hunt
// manager: counter, sound, shot banner and, on the kill that reaches the target, completion. The
// health, damage and death operations serve damage dealers and events of the scene data; none of
// the game's own operations calls them.

#include <string>
#include <vector>

#include "platform/animal_ai_kit.h"
#include "platform/engine.h"

namespace game {

// The engine tag of a live animal's root, under which the scene's tag registry
// (world/tag_object_handler.h) lists the animals being hunted.
inline constexpr const char* kAnimalTag = "Animal";

class pickup;

class DamageManager : public engine::Component {
  public:
    static engine::Ref<DamageManager> Damage;  // the animal that started last; never read
    std::vector<engine::Template> deadbody;    // corpses; the kill uses the first
    std::vector<std::string> hitsound;         // the first plays on the first death
    int hp = 100;
    int Score = 10;  // kills pay no coins: the reward comes with the level's completion
    float distancedamage = 0;
    // Death-operation runs on objects tagged "Flesh", for the whole run; not read by the game.
    static engine::PerRun<int> KilledAnimal;
    bool isDead = false;
    bool healthbar = false;
    engine::Ref<animal_ai::AnimalAI> Enemy_data;
    engine::Ref<engine::Slider> health_Bar;
    engine::Ref<engine::AudioSource> playhit_sound;  // not used
    std::vector<std::string> change_anim_clips;      // not used
    std::vector<std::string> pre_anim_clips;         // the first is the idle clip `wait` restores
    engine::Ref<pickup> PickupItem;
    engine::Ref<engine::Object> Blood;  // not used

    // The kill: corpse, drop, counter, sound, banner, completion on the target.
    void KillEnemy();
    // Takes health while there is some; the velocity is ignored.
    void ApplyDamage(int damage, engine::Vector3 velosity, float distance);
    // Takes health by zone. Bringing the animal to 0 or below fails the level (the scene data
    // uses it for animals that must not be hurt), and so does any hit on an animal already down.
    void ApplyDamage(int damage, engine::Vector3 velosity, float distance, int suffix);
    // Plays the death sound once, then leaves the corpse of index `suffix` posed like the animal
    // and removes the animal; an index outside `deadbody` leaves the animal in place.
    void Dead(int suffix);
    void AfterDead(int suffix);
    void Health_injur();
    void wait();
    // The shot banner of the last kill, hidden again by the hunt manager after 3 s.
    void check_org();
    // Poses `dst` and, by name, its children like `src` and its children.
    static void CopyTransformsRecurse(const engine::Object& src, engine::Object& dst);

    // How the death sound is played through the first-person kit's pooled sound player.
    static constexpr float kHitVolume = 1, kHitSpatialBlend = 1, kHitPitch = 1;
    static constexpr float kHitMinDistance = 1, kHitMaxDistance = 500;
    static constexpr double kRemoveAfterDeathSeconds = 1.0;

  protected:
    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace game
