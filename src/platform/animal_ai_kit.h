#pragma once
// The animal AI kit: the main component on an animal's root. Grazing animals idle, graze and
// wander around their spawn point, and flee from a player who comes close; dangerous animals idle
// and wander, chase a player who comes close and attack, damaging the player (fps_kit::FPSPlayer)
// so that a hunt can fail. Implemented by src/kits/animal_ai/animal_ai.cpp.
//
// Runs every frame on scaled time (a frozen game freezes the animals) and draws its choices (how
// long to idle or graze, where to wander) from the runtime's random source, so that a seed and a
// sequence of frames give the same hunt. The animal stands on the terrain (flat ground at height
// 0 without one) and faces the way it moves; it faces the player while attacking. The player is
// the first fps_kit::FPSPlayer of the loaded scenes; a dead one is neither chased nor attacked.
//
// States and clips: Idle plays the first idle animation's clip, or nonCombatIdleClip when that
// is empty (both are read every frame, so a change shows at once); Graze "graze"; Wander "walk";
// Flee and Chase "run"; Attack "attack". Flee and Chase start within senseDistance and end beyond
// giveUpDistance; Attack starts within attackDistance, bites at once and then every
// attackInterval, and goes back to Chase once the player is a little beyond attackDistance.

#include <string>
#include <vector>

#include "platform/engine.h"

namespace fps_kit {
class FPSPlayer;
}

namespace animal_ai {

struct IdleAnimation {
    std::string clip;
    float speed = 1;
};

class AnimalAI : public engine::Component {
  public:
    enum class Kind { Grazing, Dangerous };
    enum class State { Idle, Graze, Wander, Flee, Chase, Attack };

    Kind kind = Kind::Grazing;
    float walkSpeed = 1.5f, runSpeed = 6.0f;  // metres per second
    float senseDistance = 20.0f;              // notices the player within this range
    float giveUpDistance = 45.0f;             // stops fleeing or chasing beyond this
    float attackDistance = 2.2f, attackDamage = 25.0f, attackInterval = 1.2f;  // s between bites
    float wanderRadius = 12.0f;  // around the spawn point

    // The idle animations; the first one plays while idling. The kit's non-combat idle clip
    // plays when nothing else does.
    std::vector<IdleAnimation> idleAnimations;
    std::string nonCombatIdleClip;

    State state() const { return state_; }
    // The clip the animal plays now, for the renderer and tests.
    const std::string& currentClip() const { return currentClip_; }
    // Where the animal was when its first frame ran: the middle of its wandering.
    engine::Vector3 home() const { return home_; }

  protected:
    void OnFirstFrame() override;
    void OnFrame() override;

  private:
    // The player to react to, or nullptr when there is none or it is dead.
    fps_kit::FPSPlayer* LivingPlayer();
    void Enter(State state);
    // After idling, grazing or wandering: another of the calm states, drawn at random.
    void NextCalmState();
    // Moves `distance` along the horizontal part of `direction`, on the ground, facing it.
    void Move(engine::Vector3 direction, float distance);
    void Face(engine::Vector3 direction);
    void UpdateClip();

    State state_ = State::Idle;
    std::string currentClip_;
    engine::Vector3 home_;
    engine::Vector3 wanderTarget_;
    double stateUntil_ = 0;
    double nextAttack_ = 0;
    engine::Ref<fps_kit::FPSPlayer> player_;
};

}  // namespace animal_ai
