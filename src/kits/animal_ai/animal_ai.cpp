/*
 * Drives an animal with a state machine stepped once per frame. Each step looks up the living
 * player, measures the horizontal distance, lets the current state move the animal or switch
 * through Enter, and then picks the clip name. The calm states run on a deadline and give way to
 * flight or pursuit, depending on kind, once the player is within senseDistance. Flee, Chase and
 * Attack have no deadline; they end by distance or when the player is gone.
 */
#include "platform/animal_ai_kit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "kits/common/ground.h"
#include "platform/fps_kit.h"

namespace animal_ai {

namespace {

using State = AnimalAI::State;

// Close enough to a wander target to call it reached.
constexpr float kArrived = 0.5f;
// An attack goes on while the player stays within this multiple of attackDistance, so that a
// player backing off by a step does not make the animal flicker between attacking and chasing.
constexpr float kAttackReach = 1.25f;

constexpr std::array<State, 3> kGrazingCalm{State::Idle, State::Graze, State::Wander};
constexpr std::array<State, 2> kDangerousCalm{State::Idle, State::Wander};

engine::Vector3 Horizontal(engine::Vector3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

void AnimalAI::OnFirstFrame() {
    home_ = object().worldPosition();
    home_.y = kits::GroundHeight(runtime(), home_.x, home_.z);
    object().SetWorldPosition(home_);
    Enter(State::Idle);
    UpdateClip();
}

// Keeps the last player found and searches the scene again only when there is none or it is
// inactive. A dead or restarting player stays cached but is returned as null, so OnFrame treats it
// as absent.
fps_kit::FPSPlayer* AnimalAI::LivingPlayer() {
    fps_kit::FPSPlayer* player = player_.Get();
    if (!player || !player->object().activeInHierarchy()) {
        player = runtime().FindObjectOfType<fps_kit::FPSPlayer>();
        player_ = player ? player->ref<fps_kit::FPSPlayer>() : nullptr;
    }
    return player && !player->IsDead() && !player->restarting ? player : nullptr;
}

// Sets the state along with what it needs on entry. Flee and Chase leave the old stateUntil_ in
// place, which is harmless because only the calm states read it.
void AnimalAI::Enter(State state) {
    state_ = state;
    auto& random = runtime().random();
    const double now = runtime().time().time();
    switch (state) {
        case State::Idle:
            stateUntil_ = now + random.Range(2.0f, 5.0f);
            break;
        case State::Graze:
            stateUntil_ = now + random.Range(4.0f, 9.0f);
            break;
        case State::Wander: {
            // Uniform over the disc: the square root keeps targets from bunching at the middle.
            const float angle = random.Range(0.0f, 2 * engine::kPi);
            const float radius = wanderRadius * std::sqrt(random.Value());
            wanderTarget_ = home_ + engine::Vector3{std::cos(angle), 0, std::sin(angle)} * radius;
            // Time enough to get there; an animal that can't (held by something) gives up.
            const float distance = (Horizontal(wanderTarget_ - object().worldPosition())).Length();
            // At walkSpeed 2, a target 10 away gets 10 / 2 + 3 = 8 seconds; the 0.1 floor prevents
            // a division by zero.
            stateUntil_ = now + distance / std::max(walkSpeed, 0.1f) + 3.0;
            break;
        }
        case State::Attack:
            // Each entry, also one after a short chase, makes the first blow due at once instead
            // of after attackInterval.
            nextAttack_ = now;
            break;
        case State::Flee:
        case State::Chase:
            break;
    }
}

void AnimalAI::NextCalmState() {
    const std::span<const State> calm =
        kind == Kind::Grazing ? std::span<const State>(kGrazingCalm) : kDangerousCalm;
    // One of the others, so that every timed state leads somewhere new.
    int pick = runtime().random().Range(0, static_cast<int>(calm.size()) - 1);
    // The current state is skipped without using up the pick. For a grazing animal in Graze, pick
    // is 0 or 1: 0 takes Idle, 1 passes over Idle and takes Wander. A dangerous animal in Idle or
    // Wander has one other choice, so its pick is 0.
    for (State candidate : calm) {
        if (candidate == state_) continue;
        if (pick-- == 0) {
            Enter(candidate);
            return;
        }
    }
    Enter(State::Idle);
}

void AnimalAI::OnFrame() {
    const float dt = static_cast<float>(runtime().time().frameDelta());
    // When no time has passed, nothing moves, no state changes and no damage is dealt.
    if (dt <= 0) return;
    const double now = runtime().time().time();
    const engine::Vector3 position = object().worldPosition();
    fps_kit::FPSPlayer* player = LivingPlayer();
    const engine::Vector3 toPlayer =
        player ? Horizontal(player->object().worldPosition() - position) : engine::Vector3{};
    const float distance = player ? toPlayer.Length() : 0;
    const bool sensed = player && distance <= senseDistance;
    // With giveUpDistance larger than senseDistance, an animal near the edge does not flicker
    // between calm and alarmed.
    const bool lost = !player || distance > giveUpDistance;

    switch (state_) {
        case State::Idle:
        case State::Graze:
        case State::Wander:
            if (sensed) {
                Enter(kind == Kind::Grazing ? State::Flee : State::Chase);
            } else if (state_ == State::Wander) {
                const engine::Vector3 toTarget = Horizontal(wanderTarget_ - position);
                const float left = toTarget.Length();
                if (left <= kArrived || now >= stateUntil_) {
                    NextCalmState();
                } else {
                    // Capped at the distance left, so a long frame cannot carry the animal past
                    // its target.
                    Move(toTarget, std::min(walkSpeed * dt, left));
                }
            } else if (now >= stateUntil_) {
                NextCalmState();
            }
            break;
        case State::Flee:
            if (lost) {
                Enter(State::Idle);
            } else {
                // Straight away from the player; standing on the player, any way will do.
                Move(distance > 0 ? toPlayer * -1.0f : object().forward(), runSpeed * dt);
            }
            break;
        case State::Chase:
            if (lost) {
                Enter(State::Idle);
            } else if (distance <= attackDistance) {
                Enter(State::Attack);
            } else {
                // Stops at the edge of its reach rather than running through the player.
                Move(toPlayer, std::min(runSpeed * dt, distance - attackDistance * 0.5f));
            }
            break;
        case State::Attack:
            if (!player) {
                Enter(State::Idle);
            } else if (distance > attackDistance * kAttackReach) {
                // With attackDistance 2, an attack starts at 2 and holds up to 2.5. Beyond that
                // Chase takes over, and it is Chase that checks giveUpDistance.
                Enter(State::Chase);
            } else {
                Face(toPlayer);
                if (now >= nextAttack_) {
                    // Counted from now and not from the previous due time, so a long frame gives
                    // one blow and no burst to catch up.
                    nextAttack_ = now + attackInterval;
                    player->ApplyDamage(attackDamage);
                }
            }
            break;
    }
    UpdateClip();
}

// Uses only the horizontal heading of direction, whose length does not matter, then takes the
// height from the ground and turns the animal the way it went.
void AnimalAI::Move(engine::Vector3 direction, float distance) {
    const engine::Vector3 way = kits::Flat(direction);
    if (way == engine::Vector3{} || !(distance > 0)) return;
    engine::Vector3 position = object().worldPosition() + way * distance;
    position.y = kits::GroundHeight(runtime(), position.x, position.z);
    object().SetWorldPosition(position);
    Face(way);
}

void AnimalAI::Face(engine::Vector3 direction) {
    const engine::Vector3 way = kits::Flat(direction);
    if (way == engine::Vector3{}) return;
    object().SetWorldRotation(engine::Quaternion::LookRotation(way));
}

// Stores the clip name for the state. Idle prefers the first idleAnimations entry, then
// nonCombatIdleClip, then the built-in name; an empty name counts as absent.
void AnimalAI::UpdateClip() {
    const std::string* clip = nullptr;
    static const std::string kIdle = "idle", kGraze = "graze", kWalk = "walk", kRun = "run",
                             kAttack = "attack";
    switch (state_) {
        case State::Idle:
            if (!idleAnimations.empty() && !idleAnimations.front().clip.empty()) {
                clip = &idleAnimations.front().clip;
            } else if (!nonCombatIdleClip.empty()) {
                clip = &nonCombatIdleClip;
            } else {
                clip = &kIdle;
            }
            break;
        case State::Graze:
            clip = &kGraze;
            break;
        case State::Wander:
            clip = &kWalk;
            break;
        case State::Flee:
        case State::Chase:
            clip = &kRun;
            break;
        case State::Attack:
            clip = &kAttack;
            break;
    }
    // Compared first: the common case is no change, and then no copy is made.
    if (currentClip_ != *clip) currentClip_ = *clip;
}

}  // namespace animal_ai
