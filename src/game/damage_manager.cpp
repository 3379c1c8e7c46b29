/*
 * Takes an animal from alive to corpse by two separate routes. KillEnemy swaps it for the first
 * corpse, drops a pickup and reports to the shared hunt manager, which may complete the level. The
 * other route runs on hit points: damage lowers hp, and Dead, called by zone damage or by the
 * frame check once hp is spent, leaves a posed corpse without adding to the hunt's kill count.
 */
#include "game/damage_manager.h"

#include <string>

#include "game/game_manage.h"
#include "game/pickup.h"
#include "platform/fps_kit.h"

namespace game {

engine::Ref<DamageManager> DamageManager::Damage;
engine::PerRun<int> DamageManager::KilledAnimal{0};

namespace {

void SetShown(const engine::Ref<engine::Object>& object, bool shown) {
    if (auto* target = object.Get()) target->SetActive(shown);
}

}  // namespace

void DamageManager::OnFirstFrame() {
    Damage = ref<DamageManager>();
}

void DamageManager::OnFrame() {
    if (hp > 0) return;
    // An empty list draws 0, which Dead refuses: the animal then stays where it is.
    Dead(runtime().random().Range(0, static_cast<int>(deadbody.size())));
}

void DamageManager::KillEnemy() {
    engine::Object& animal = object();
    // An animal already killed is a corpse by now; a second call (from scene events) would leave
    // a second corpse and count the animal twice.
    if (!animal.activeInHierarchy()) return;
    // A missing corpse or pickup is logged, and the kill still goes through.
    if (!deadbody.empty() && !deadbody.front().empty()) {
        deadbody.front().Instantiate(animal.scene(), animal.worldPosition(),
                                     animal.worldRotation());
    } else {
        engine::LogError("DamageManager on '" + animal.name() + "' has no corpse to leave");
    }
    // The check at the top relies on this to reject a second call.
    animal.SetActive(false);
    if (auto* spawner = PickupItem.Get()) {
        spawner->spawnitem();
    } else {
        engine::LogError("DamageManager on '" + animal.name() + "' has no pickup to drop");
    }
    GameManage* hunt = GameManage::GamePlay.Get();
    // The animal is gone either way; without a hunt there is nothing to count the kill on.
    if (!hunt) {
        engine::LogError("Kill of '" + animal.name() + "' with no hunt manager: not counted");
        return;
    }
    // Raised before the label and the target test, so with a target of 3 the third kill shows 3
    // and completes the level.
    hunt->killing += 1;
    if (auto* label = hunt->KillAnimals.Get()) label->SetText(std::to_string(hunt->killing));
    if (auto* sound = hunt->Goodshot.Get()) sound->Play();
    check_org();
    // Equality, so that completion starts once, on the kill that reaches the target.
    if (hunt->killing == hunt->Totalkill) hunt->LevelComplete();
}

void DamageManager::check_org() {
    GameManage* hunt = GameManage::GamePlay.Get();
    if (!hunt) return;
    SetShown(hunt->shot ? hunt->bodyShotImage : hunt->HeadShotImage, true);
    hunt->OffShotText();
}

void DamageManager::ApplyDamage(int damage, engine::Vector3 /*velosity*/, float distance) {
    if (hp <= 0) return;
    distancedamage = distance;
    // May go below 0: 10 minus 30 stores -20. Death is left to OnFrame, which tests for 0 or less.
    hp -= damage;
}

void DamageManager::ApplyDamage(int damage, engine::Vector3 /*velosity*/, float distance,
                                int suffix) {
    GameManage* hunt = GameManage::GamePlay.Get();
    auto fail = [&] {
        if (hunt) {
            hunt->LevelFail();
        } else {
            engine::LogError("Zone damage on '" + object().name() + "' with no hunt manager");
        }
    };
    if (hp <= 0) {
        fail();
        return;
    }
    distancedamage = distance;
    hp -= damage;
    if (hp <= 0) {
        fail();
        // If suffix names no corpse the animal stays active with hp spent, and OnFrame then tries
        // Dead with a random index.
        Dead(suffix);
    }
    if (healthbar) Health_injur();
}

void DamageManager::Dead(int suffix) {
    engine::Object& animal = object();
    if (!isDead) {
        if (animal.tag() == "Flesh") {
            KilledAnimal.get() += 1;
        } else {
            isDead = true;
        }
        if (!hitsound.empty() && !hitsound.front().empty()) {
            fps_kit::PlayClipAt(runtime(), hitsound.front(), animal.worldPosition(), kHitVolume,
                                kHitSpatialBlend, kHitPitch, kHitMinDistance, kHitMaxDistance);
        }
    }
    // Tested after the sound, so a death without a matching corpse can still be heard.
    if (suffix < 0 || suffix >= static_cast<int>(deadbody.size())) return;
    engine::Object* corpse = deadbody[suffix].Instantiate(animal.scene(), animal.worldPosition(),
                                                          animal.worldRotation());
    if (corpse) CopyTransformsRecurse(animal, *corpse);
    // Hidden at once below, but the object itself lasts one more scaled second.
    runtime().DestroyAfterScaled(animal, kRemoveAfterDeathSeconds);
    animal.SetActive(false);
}

void DamageManager::AfterDead(int /*suffix*/) {}

void DamageManager::Health_injur() {
    // The slider clamps, so on a 0 to 100 bar an hp of -5 reads 0.
    if (auto* bar = health_Bar.Get()) bar->SetValue(static_cast<float>(hp));
}

void DamageManager::wait() {
    animal_ai::AnimalAI* ai = Enemy_data.Get();
    if (!ai || pre_anim_clips.empty()) {
        engine::LogError("DamageManager on '" + object().name() + "' has no idle clip to restore");
        return;
    }
    // The AI holds the idle clip in two places, and both are reset; the list entry only if there
    // is one.
    if (!ai->idleAnimations.empty()) {
        ai->idleAnimations.front().clip = pre_anim_clips.front();
        ai->idleAnimations.front().speed = 1;
    }
    ai->nonCombatIdleClip = pre_anim_clips.front();
}

void DamageManager::CopyTransformsRecurse(const engine::Object& src, engine::Object& dst) {
    // The parent is placed before its children, since moving it afterwards would carry already
    // posed children along.
    dst.SetWorldPosition(src.worldPosition());
    dst.SetWorldRotation(src.worldRotation());
    // Driven by the corpse's hierarchy: its children without a namesake keep their pose.
    for (engine::Object* child : dst.children()) {
        for (engine::Object* match : src.children()) {
            if (match->name() == child->name()) {
                CopyTransformsRecurse(*match, *child);
                // The first namesake wins.
                break;
            }
        }
    }
}

}  // namespace game
