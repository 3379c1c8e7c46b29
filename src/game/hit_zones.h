#pragma once
// The head and body hit zones of an animal. They only switch their capsule collider on when they
// start; a kill through either differs only in the banner shown, which the aim check decides from
// the collider's tag. Their multipliers and suffixes are kept for scene data that deals damage by
// zone; no operation of the game reads them.

#include "platform/engine.h"

namespace game {

class DamageManager;

class Hit_Head : public engine::Component {
  public:
    static engine::Ref<Hit_Head> Instance;  // the head zone that started last

    int Suffix = 2;
    float DamageMult = 3;
    engine::Ref<DamageManager> damageManage;
    engine::Ref<engine::CapsuleCollider> col;
    bool headshot = false;

  protected:
    void OnFirstFrame() override;
};

class Hit_Body : public engine::Component {
  public:
    int Suffix = 0;
    float DamageMult = 1;
    engine::Ref<DamageManager> damageManage;
    engine::Ref<engine::CapsuleCollider> col;
    engine::Ref<engine::Object> rootobj;

  protected:
    void OnFirstFrame() override;
};

}  // namespace game
