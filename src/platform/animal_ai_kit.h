#pragma once
// The animal AI kit: the main component on an animal's root. Grazing animals idle, graze and
// wander, and flee from a player who comes close; dangerous animals chase a player who comes close
// and attack, damaging the player (fps_kit::FPSPlayer) so that a hunt can fail. Movement follows
// the terrain. Implemented by src/kits/animal_ai.cpp.

#include <string>
#include <vector>

#include "platform/engine.h"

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
    float walkSpeed = 1.5f, runSpeed = 6.0f;       // metres per second
    float senseDistance = 20.0f;                    // notices the player within this range
    float giveUpDistance = 45.0f;                   // stops fleeing or chasing beyond this
    float attackDistance = 2.2f, attackDamage = 25.0f, attackInterval = 1.2f;  // s between bites
    float wanderRadius = 12.0f;                     // around the spawn point

    // The idle animations; the first one plays while idling. The kit's non-combat idle clip
    // plays when nothing else does.
    std::vector<IdleAnimation> idleAnimations;
    std::string nonCombatIdleClip;

    State state() const { return state_; }
    // The clip the animal plays now, for the renderer and tests.
    const std::string& currentClip() const { return currentClip_; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    State state_ = State::Idle;
    std::string currentClip_;
    engine::Vector3 home_;
    engine::Vector3 wanderTarget_;
    double stateUntil_ = 0;
    double nextAttack_ = 0;
};

}  // namespace animal_ai
