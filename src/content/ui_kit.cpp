/*
 * Builds the elements of a screen as objects in a scene: each builder creates an object, gives it
 * a RectTransform and the components that draw it or react to input, and returns a reference for
 * further changes. Elements with a `Place` share one helper for their geometry, while the canvas
 * and the full panel set up their own. A button is put together from an image, the button
 * component and a label as its child.
 */
#include "content/ui_kit.h"

namespace content {

namespace {

// Anchors and pivot all sit in the middle, so `anchoredPosition` is the offset from the parent's
// centre to this one's. A place of {{0, -100}, {200, 50}} covers x from -100 to 100 and y from
// -125 to -75.
engine::RectTransform& Placed(engine::Object& parent, const std::string& name, Place place) {
    engine::Object& object = parent.scene().CreateObject(name, &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = engine::Vector2{0.5f, 0.5f};
    rect.anchoredPosition = place.center;
    rect.sizeDelta = place.size;
    return rect;
}

}  // namespace

engine::Object& AddCanvas(engine::Scene& scene, const std::string& name, int sortOrder) {
    engine::Object& object = scene.CreateObject(name);
    object.AddComponent<engine::RectTransform>();
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.referenceResolution = kReferenceResolution;
    canvas.matchWidthOrHeight = 0.5f;
    canvas.sortOrder = sortOrder;
    return object;
}

engine::Object& AddFullPanel(engine::Object& parent, const std::string& name, engine::Color color) {
    engine::Object& object = parent.scene().CreateObject(name, &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    // With the anchors in opposite corners, the size is an addition to the parent's; zero makes
    // both equal.
    rect.sizeDelta = {0, 0};
    object.AddComponent<engine::Image>().color = color;
    return object;
}

engine::Object& AddPanel(engine::Object& parent, const std::string& name, Place place,
                         engine::Color color) {
    engine::Object& object = Placed(parent, name, place).object();
    object.AddComponent<engine::Image>().color = color;
    return object;
}

engine::Text& AddLabel(engine::Object& parent, const std::string& name, const std::string& text,
                       Place place, int fontSize) {
    auto& label = Placed(parent, name, place).object().AddComponent<engine::Text>();
    label.SetText(text);
    label.fontSize = fontSize;
    // Captions and titles sit in the middle of their box unless a screen says otherwise.
    label.alignment = engine::TextAlignment::MiddleCenter;
    label.color = palette::kText;
    // Text lets the pointer through, so a click on a button's caption reaches the button.
    label.raycastTarget = false;
    return label;
}

engine::Image& AddImage(engine::Object& parent, const std::string& name, Place place,
                        engine::Color color, const std::string& sprite) {
    auto& image = Placed(parent, name, place).object().AddComponent<engine::Image>();
    image.color = color;
    image.sprite = sprite;
    return image;
}

engine::Button& AddButton(engine::Object& parent, const std::string& operation,
                          const std::string& caption, Place place, std::function<void()> onClick) {
    // The operation also names the object: "Play" gives "PlayButton".
    engine::Object& object = Placed(parent, operation + "Button", place).object();
    object.AddComponent<engine::Image>().color = palette::kButton;
    auto& button = object.AddComponent<engine::Button>();
    button.operation = operation;
    button.onClick().AddAuthoredListener(std::move(onClick));
    // The caption is a child as large as the button and centred on it, so it moves with the
    // button.
    AddLabel(object, "Caption", caption, {{0, 0}, place.size}, 28);
    return button;
}

engine::Slider& AddSlider(engine::Object& parent, const std::string& name, Place place,
                          float value) {
    engine::Object& object = Placed(parent, name, place).object();
    object.AddComponent<engine::Image>().color = palette::kBarBack;
    auto& slider = object.AddComponent<engine::Slider>();
    // Setting the starting value is not a change by the player, so no listener is told.
    slider.SetValueWithoutNotify(value);
    return slider;
}

}  // namespace content
