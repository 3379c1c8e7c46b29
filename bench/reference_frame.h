#pragma once
// The reference frame: what one frame of a game of the hunt's size costs in plain C++, with no
// engine at all. It does only what such a loop cannot avoid: a hundred Update calls through
// virtual functions on heap objects of eight kinds, visited in a shuffled order (as objects made
// at different times lie in memory and in the list); sixteen repeating timers; and one aim ray
// against ten balls and ten capsules. The headless hunt frame is measured against it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "plain_shapes.h"

namespace reference {

class Actor {
  public:
    virtual ~Actor() = default;
    virtual void Update(float delta) = 0;
};

// Eight kinds of the small per-frame work a game object does.
class Mover final : public Actor {
  public:
    void Update(float delta) override { position = position + velocity * delta; }
    plain::Vec position, velocity{1.5f, 0, 0.5f};
};

class Spinner final : public Actor {
  public:
    void Update(float delta) override {
        angle += 90 * delta;
        if (angle > 360) angle -= 360;
    }
    float angle = 0;
};

class Follower final : public Actor {
  public:
    void Update(float delta) override { position = position + (target - position) * (4 * delta); }
    plain::Vec position, target{10, 0, 3};
};

class Fader final : public Actor {
  public:
    void Update(float delta) override {
        alpha -= 0.5f * delta;
        if (alpha < 0) alpha = 1;
    }
    float alpha = 1;
};

class Regenerator final : public Actor {
  public:
    void Update(float delta) override { health = std::min(100.0f, health + 2 * delta); }
    float health = 20;
};

class Cooldown final : public Actor {
  public:
    void Update(float delta) override {
        remaining -= delta;
        if (remaining <= 0) {
            remaining += 0.7f;
            ++shots;
        }
    }
    float remaining = 0.7f;
    int shots = 0;
};

class FrameCounter final : public Actor {
  public:
    void Update(float) override { ++frames; }
    std::int64_t frames = 0;
};

class Wanderer final : public Actor {
  public:
    void Update(float delta) override {
        heading += turn * delta;
        if (heading > 3 || heading < -3) turn = -turn;
        position.x += heading * delta;
        position.z += (1 - std::abs(heading) / 3) * delta;
    }
    plain::Vec position;
    float heading = 0, turn = 0.8f;
};

struct Timer {
    float period = 1;
    float remaining = 1;
    int fired = 0;
};

class Frame {
  public:
    Frame() {
        for (int i = 0; i < 100; ++i) actors_.push_back(Make(i % 8));
        std::mt19937 random(7);
        std::shuffle(actors_.begin(), actors_.end(), random);
        for (int i = 0; i < 16; ++i) {
            const float period = 0.25f + 0.1f * static_cast<float>(i);
            timers_.push_back({period, period, 0});
        }
        // Balls and capsules strewn in front of the player, as rocks, trunks and animals are.
        for (int i = 0; i < 10; ++i) {
            const float x = static_cast<float>(i - 5) * 2.5f,
                        z = 12.0f + static_cast<float>(i % 3) * 6;
            shapes_.spheres.push_back({{x, 0.4f, z}, 0.75f});
            shapes_.capsules.push_back({{x + 1.2f, 0.3f, z + 3}, {x + 1.2f, 2.7f, z + 3}, 0.3f});
        }
    }

    // One frame of `delta` seconds; returns the aim ray's hit so the caller can keep it alive.
    plain::Hit Step(float delta) {
        for (const auto& actor : actors_) actor->Update(delta);
        for (Timer& timer : timers_) {
            timer.remaining -= delta;
            if (timer.remaining <= 0) {
                timer.remaining += timer.period;
                ++timer.fired;
            }
        }
        // The aim sweeps slowly across the scene, as a player looking around does.
        sweep_ += delta * 0.2f;
        if (sweep_ > 1) sweep_ -= 2;
        return plain::Nearest(shapes_, {0, 1.6f, 0}, {sweep_, -0.05f, 1}, 100);
    }

  private:
    static std::unique_ptr<Actor> Make(int kind) {
        switch (kind) {
            case 0:
                return std::make_unique<Mover>();
            case 1:
                return std::make_unique<Spinner>();
            case 2:
                return std::make_unique<Follower>();
            case 3:
                return std::make_unique<Fader>();
            case 4:
                return std::make_unique<Regenerator>();
            case 5:
                return std::make_unique<Cooldown>();
            case 6:
                return std::make_unique<FrameCounter>();
            default:
                return std::make_unique<Wanderer>();
        }
    }

    std::vector<std::unique_ptr<Actor>> actors_;
    std::vector<Timer> timers_;
    plain::Shapes shapes_;
    float sweep_ = -1;
};

}  // namespace reference
