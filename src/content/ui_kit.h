#pragma once
// Building blocks for the screens' scene builders: a canvas, panels, labels, buttons bound to a
// screen operation, sliders and bars. Elements are placed by their centre and size in reference
// units (the canvas is 1280 × 720), relative to their parent's centre.

#include <functional>
#include <string>

#include "platform/engine.h"

namespace content {

inline constexpr engine::Vector2 kReferenceResolution{1280, 720};

struct Place {
    engine::Vector2 center;  // from the parent's centre
    engine::Vector2 size;
};

engine::Object& AddCanvas(engine::Scene& scene, const std::string& name, int sortOrder = 0);

// A panel that fills its parent, with a background colour.
engine::Object& AddFullPanel(engine::Object& parent, const std::string& name, engine::Color color);
engine::Object& AddPanel(engine::Object& parent, const std::string& name, Place place,
                         engine::Color color);
// Centred in its box; set `alignment` for another placement.
engine::Text& AddLabel(engine::Object& parent, const std::string& name, const std::string& text,
                       Place place, int fontSize = 32);
engine::Image& AddImage(engine::Object& parent, const std::string& name, Place place,
                        engine::Color color, const std::string& sprite = {});
// A button with a caption; `operation` names what it does, `onClick` does it.
engine::Button& AddButton(engine::Object& parent, const std::string& operation,
                          const std::string& caption, Place place, std::function<void()> onClick);
engine::Slider& AddSlider(engine::Object& parent, const std::string& name, Place place,
                          float value);

// A click handler that calls `method` on the component while it exists.
template <class T>
std::function<void()> Call(T& component, void (T::*method)()) {
    return [target = component.template ref<T>(), method] {
        if (T* alive = target.Get()) (alive->*method)();
    };
}
template <class T, class Arg>
std::function<void()> Call(T& component, void (T::*method)(Arg), Arg argument) {
    return [target = component.template ref<T>(), method, argument] {
        if (T* alive = target.Get()) (alive->*method)(argument);
    };
}

// The screens' palette.
namespace palette {
inline constexpr engine::Color kBackdrop{0.09f, 0.16f, 0.11f, 1};
inline constexpr engine::Color kPanel{0.16f, 0.24f, 0.15f, 0.95f};
inline constexpr engine::Color kButton{0.85f, 0.55f, 0.16f, 1};
inline constexpr engine::Color kText{0.96f, 0.94f, 0.86f, 1};
inline constexpr engine::Color kBarBack{0.1f, 0.1f, 0.1f, 1};
inline constexpr engine::Color kBarFill{0.35f, 0.75f, 0.3f, 1};
inline constexpr engine::Color kBannerBacking{0.04f, 0.07f, 0.05f, 1};
}  // namespace palette

}  // namespace content
