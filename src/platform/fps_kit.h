#pragma once
// The first-person kit: the player (health, death, the restart flag), the walker that moves and
// turns it from the input fields, the weapon inventory, and a pooled player of positional sounds.
// The game drives it only through what is declared here. Implemented by src/kits/first_person/.
//
// Input: each frame the walker and the weapons read the InputFields of a component on the
// player's object (the game's input component derives from InputFields and fills them in its
// every-frame callback, which runs before the walker's late-frame movement).

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace fps_kit {

// The hold, press and axis fields the kit reads. Presses are true in the frame of the press only.
struct InputFields {
    virtual ~InputFields() = default;

    bool fireHold = false, firePress = false, reloadPress = false, fireModePress = false;
    bool jumpHold = false, jumpPress = false, crouchHold = false, proneHold = false;
    bool sprintHold = false, zoomHold = false, zoomPress = false;
    bool leanLeftHold = false, leanRightHold = false, useHold = false, usePress = false;
    bool usePressUp = false, toggleCameraHold = false, toggleCameraDown = false;
    bool grenadeHold = false, deadzonePress = false, meleePress = false;
    bool flashlightPress = false, holsterPress = false, dropPress = false;
    bool bulletTimePress = false, moveHold = false, movePress = false, throwHold = false;
    bool helpPress = false, menuPress = false, pausePress = false;
    bool selectNextPress = false, selectPrevPress = false, selectGrenPress = false;
    bool selectWeap1Press = false, selectWeap2Press = false, selectWeap3Press = false;
    bool selectWeap4Press = false, selectWeap5Press = false, selectWeap6Press = false;
    bool selectWeap7Press = false, selectWeap8Press = false, selectWeap9Press = false;
    bool selectWeap0Press = false;
    float mouseWheel = 0;
    float moveX = 0, moveY = 0;  // -1 to 1: strafe right, walk forward
    float lookX = 0, lookY = 0;  // degrees-ish per frame: turn right, look up
};

// The player: health and death. Death happens once, when health first reaches 0; the kit then
// marks the player as restarting, so input is ignored until the scene is left.
class FPSPlayer : public engine::Component {
  public:
    float hitPoints = 100;
    float maximumHitPoints = 100;
    bool restarting = false;  // set on death; input components stop reading while it is set

    bool IsDead() const { return hitPoints <= 0; }
    // Takes `amount` of health (not below 0; an amount that is not positive takes nothing); the
    // first time health reaches 0, `restarting` is set and then the death listeners run.
    void ApplyDamage(float amount);
    engine::Listeners<>& onDeath() { return onDeath_; }

  private:
    engine::Listeners<> onDeath_;
    bool died_ = false;
};

// Moves and turns the player from the input fields: walking, sprinting (sprintHold or
// sprintActive, forward only), jumping and crouching under gravity on the terrain, turning left
// and right, and looking up and down on the view camera within the pitch limit.
//
// Runs in the late frame, after the input component has filled the fields, on scaled time: a
// frozen game neither moves nor turns the player, and a restarting (dead) player stands still.
// The object's position is the player's feet, on the height of the scene's terrain
// (engine::TerrainCollider; flat ground at height 0 without one). Yaw turns the player's object;
// pitch turns viewCamera, whose local height is the eye height (lower while crouching). Look input
// is per frame: lookX × lookSensitivity degrees of turn to the right, lookY × lookSensitivity
// degrees up.
class FPSRigidBodyWalker : public engine::Component {
  public:
    bool sprintActive = false;  // the game sets this for automatic sprint
    float walkSpeed = 4.0f, sprintSpeed = 7.5f, crouchSpeed = 2.0f;  // metres per second
    float jumpSpeed = 5.0f, gravity = 20.0f;
    float standingEyeHeight = 1.7f, crouchingEyeHeight = 1.0f;
    float lookSensitivity = 2.5f;            // degrees of turn per unit of look input
    float pitchLimit = 80.0f;                // degrees up or down
    engine::Ref<engine::Object> viewCamera;  // child of the player that pitches

    bool grounded() const { return grounded_; }
    float yaw() const { return yaw_; }      // degrees, -180 to 180; positive turns right
    float pitch() const { return pitch_; }  // degrees; positive looks up
    float eyeHeight() const { return eyeHeight_; }

  protected:
    void OnFirstFrame() override;
    void OnLateFrame() override;

  private:
    float yaw_ = 0, pitch_ = 0, verticalSpeed_ = 0;
    float eyeHeight_ = 0;
    bool grounded_ = true;
};

// The weapons the player carries: slots in the kit's weapon order, owned flags and the
// selection. At its first frame it grants the gun chosen on the gun screen: unless the first
// weapon is owned as authored, slot 2 and the chosen gun's slot (SecondSlotFor) are owned and
// selected in that order; a chosen gun without a second slot grants nothing. Then, every frame
// (late, after the input component), it follows the selection presses of the InputFields on its
// object: "Select Weapon N" picks slot N (0 to 9); next and previous (also the scroll wheel)
// step through the owned slots, wrapping round. Input is ignored while the player restarts.
class PlayerWeapons : public engine::Component {
  public:
    struct Weapon {
        std::string name;
        bool have = false;
    };
    std::vector<Weapon> weaponOrder;
    int currentWeapon = 0;
    // The gun index chosen on the gun screen; the scene wires it to the game.
    std::function<int()> chosenGun;

    // The second slot granted for a chosen gun: 0 → 5, 1 → 4, 2 → 6, 3 → 3, else none (-1).
    static int SecondSlotFor(int chosenGun);
    // Selects an owned slot; returns whether it was selected.
    bool SelectWeapon(int slot);
    // Slots selected so far, in order, for the kit's own bookkeeping and tests.
    const std::vector<int>& selections() const { return selections_; }

  protected:
    void OnFirstFrame() override;
    void OnLateFrame() override;

  private:
    void Grant(int slot);
    // The next owned slot after the current one in `direction` (+1 or -1), or -1.
    int NextOwned(int direction) const;

    std::vector<int> selections_;
};

// One source of the positional-sound pool: what it plays and the positional settings the mixer
// reads (the silent device ignores them). Its object stands at the sound's position.
class PooledSound : public engine::Component {
  public:
    float spatialBlend = 0;  // 0 = flat, 1 = fully positional
    float pitch = 1;
    float minDistance = 1, maxDistance = 500;  // full volume within min, silent beyond max
    engine::AudioSource& source() const;
};

// Plays a clip at a world position on one of a few pooled sources: a free one, else the one
// started longest ago. The pool is made on first use in the active scene and goes with it.
void PlayClipAt(engine::Runtime& runtime, const std::string& clip, engine::Vector3 position,
                float volume, float spatialBlend, float pitch, float minDistance,
                float maxDistance);

}  // namespace fps_kit
