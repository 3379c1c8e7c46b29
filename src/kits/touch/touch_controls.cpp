#include "platform/touch_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kits/touch/touch_names.h"
#include "platform/engine.h"

namespace touch_controls {

struct AxisSlot {
    bool pointer = false;
    float value = 0;  // as last set
    float delta = 0;  // summed pointer motion for deltaFrame
    long long deltaFrame = -1;
    // Smoothing is brought up to date lazily, when read or fed, so that the layer needs no
    // per-frame callback of its own and still integrates over the unscaled time that passed.
    float smoothed = 0;
    double smoothedAt = 0;
};

struct ButtonSlot {
    bool held = false;
    std::vector<std::string> holders;  // the inputs holding it; "" for a plain SetButton
    long long downFrame = -1;          // the frame in which GetButtonDown reads true
    long long upFrame = -1;
};

namespace {

using Axis = AxisSlot;
using Button = ButtonSlot;

class Layer final : public Controls {
  public:
    explicit Layer(engine::Runtime& runtime) : runtime_(&runtime) {
        for (std::string_view name : kAxisNames) axes_.emplace(std::string(name), Axis{});
        for (std::string_view name : kPointerAxisNames) axes_.find(name)->second.pointer = true;
        for (std::string_view name : kButtonNames) buttons_.emplace(std::string(name), Button{});
    }

    engine::Runtime* runtime() const { return runtime_; }

    float GetAxis(std::string_view name) const override { return GetAxis(FindAxis(name)); }
    float GetAxisRaw(std::string_view name) const override { return GetAxisRaw(FindAxis(name)); }
    bool GetButton(std::string_view name) const override { return GetButton(FindButton(name)); }
    bool GetButtonDown(std::string_view name) const override {
        return GetButtonDown(FindButton(name));
    }
    bool GetButtonUp(std::string_view name) const override { return GetButtonUp(FindButton(name)); }

    const AxisSlot* FindAxisSlot(std::string_view name) const override { return FindAxis(name); }
    const ButtonSlot* FindButtonSlot(std::string_view name) const override {
        return FindButton(name);
    }
    // Reads change nothing the layer reports; smoothing is brought up to date (see Axis).
    float GetAxis(const AxisSlot* slot) const override {
        if (!slot) return 0;
        auto& axis = const_cast<Axis&>(*slot);
        if (axis.pointer) return Raw(axis);
        CatchUp(axis);
        return axis.smoothed;
    }
    float GetAxisRaw(const AxisSlot* axis) const override { return axis ? Raw(*axis) : 0; }
    bool GetButton(const ButtonSlot* button) const override { return button && button->held; }
    bool GetButtonDown(const ButtonSlot* button) const override {
        return button && button->downFrame == Frame();
    }
    bool GetButtonUp(const ButtonSlot* button) const override {
        return button && button->upFrame == Frame();
    }
    bool Defines(std::string_view name) const override {
        return axes_.find(name) != axes_.end() || buttons_.find(name) != buttons_.end();
    }

    void SetAxis(std::string_view name, float value) override {
        Axis* axis = FindAxis(name);
        if (!axis) return;
        if (!std::isfinite(value)) value = 0;
        // The old value held until now; the new one counts from here.
        CatchUp(*axis);
        pushedAxes_ += (value != 0) - (axis->value != 0);
        axis->value = value;
        if (value != 0) runtime_->application().NotePlayerInput();
    }
    void AddAxisDelta(std::string_view name, float delta) override {
        Axis* axis = FindAxis(name);
        if (!axis || !std::isfinite(delta)) return;
        CatchUp(*axis);
        const long long next = Frame() + 1;
        if (axis->deltaFrame != next) {
            axis->deltaFrame = next;
            axis->delta = 0;
        }
        axis->delta += delta;
        if (delta != 0) runtime_->application().NotePlayerInput();
    }
    void SetButton(std::string_view name, bool held) override { SetButtonFrom(name, {}, held); }
    void SetButtonFrom(std::string_view name, std::string_view input, bool held) override {
        Button* button = FindButton(name);
        if (!button) return;
        auto& holders = button->holders;
        const auto found = std::find(holders.begin(), holders.end(), input);
        if (held) runtime_->application().NotePlayerInput();
        if (held && found == holders.end()) holders.emplace_back(input);
        if (!held && found != holders.end()) holders.erase(found);
        Hold(*button, !holders.empty());
    }
    // Counted as they change, since it is asked every frame.
    bool AnyHeld() const override { return heldButtons_ > 0 || pushedAxes_ > 0; }
    void ReleaseAll() override {
        for (auto& [name, button] : buttons_) {
            button.holders.clear();
            Hold(button, false);
        }
        for (auto& [name, axis] : axes_) {
            axis.value = axis.delta = axis.smoothed = 0;
            axis.deltaFrame = -1;
        }
        pushedAxes_ = 0;
    }

  private:
    void Hold(Button& button, bool held) {
        if (button.held == held) return;
        (held ? button.downFrame : button.upFrame) = Frame() + 1;
        button.held = held;
        heldButtons_ += held ? 1 : -1;
    }
    long long Frame() const { return runtime_->time().frameCount(); }

    float Raw(const Axis& axis) const {
        return axis.value + (axis.deltaFrame == Frame() ? axis.delta : 0.0f);
    }

    void CatchUp(Axis& axis) const {
        const double now = runtime_->time().unscaledTime();
        const float step = static_cast<float>((now - axis.smoothedAt) * kSmoothingPerSecond);
        axis.smoothedAt = now;
        const float target = Raw(axis);
        // Snaps to 0 on release and on a change of direction, as a thumbstick's centre spring
        // would, so that a reversal does not coast through the old direction first.
        if (target == 0 || axis.smoothed * target < 0) axis.smoothed = 0;
        if (axis.smoothed < target) {
            axis.smoothed = std::min(target, axis.smoothed + step);
        } else {
            axis.smoothed = std::max(target, axis.smoothed - step);
        }
    }

    Axis* FindAxis(std::string_view name) const {
        auto found = axes_.find(name);
        if (found != axes_.end()) return &found->second;
        WarnUnknown(name, buttons_.find(name) != buttons_.end() ? "is a button, not an axis"
                                                                : "is not defined");
        return nullptr;
    }
    Button* FindButton(std::string_view name) const {
        auto found = buttons_.find(name);
        if (found != buttons_.end()) return &found->second;
        WarnUnknown(
            name, axes_.find(name) != axes_.end() ? "is an axis, not a button" : "is not defined");
        return nullptr;
    }
    // Once per name, so that a misspelt name read every frame is reported without flooding.
    void WarnUnknown(std::string_view name, const char* why) const {
        if (!warned_.emplace(name).second) return;
        engine::LogWarning("Touch controls: \"" + std::string(name) + "\" " + why);
    }

    engine::Runtime* runtime_;
    // Mutable: reads bring smoothing up to date and note warnings, without changing what the
    // layer reports.
    // Hashed: the input control reads some sixty names every frame. The names differ in their
    // length and their first and last letters, so those are all the hash reads; a clash costs
    // only a comparison more.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            std::uint64_t head = 0, tail = 0;
            if (name.size() >= 8) {
                std::memcpy(&head, name.data(), 8);
                std::memcpy(&tail, name.data() + name.size() - 8, 8);
            } else {
                for (const char letter : name)
                    head = head << 8 | static_cast<unsigned char>(letter);
            }
            const std::uint64_t mixed =
                (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ name.size();
            return static_cast<std::size_t>(mixed ^ (mixed >> 29));
        }
    };
    template <class Value>
    using ByName = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;
    mutable ByName<Axis> axes_;
    mutable ByName<Button> buttons_;
    mutable std::set<std::string, std::less<>> warned_;
    int heldButtons_ = 0;  // buttons held
    int pushedAxes_ = 0;   // axes set to a value other than 0
};

engine::PerRun<std::shared_ptr<Layer>> gLayer;

}  // namespace

Controls& GetControls(engine::Runtime& runtime) {
    auto& layer = gLayer.get();
    if (!layer || layer->runtime() != &runtime) layer = std::make_shared<Layer>(runtime);
    return *layer;
}

}  // namespace touch_controls
