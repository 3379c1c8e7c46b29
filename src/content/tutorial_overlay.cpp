#include "content/tutorial_overlay.h"

#include <string>

#include "content/ui_kit.h"

namespace content {

namespace {

using Halvane::Tutorial::TutorialPointerType;
using Halvane::Tutorial::TutorialView;

// Far enough past the cut-out's edges to cover any screen in overlay units.
constexpr float kCover = 4000;

engine::RectTransform& Stretched(engine::Object& object) {
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    return rect;
}

// One darkening panel on a side of the cut-out: anchored to that edge, reaching off the screen.
void AddShade(engine::Object& cutOut, const std::string& name, engine::Vector2 anchorMin,
              engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 size,
              const TutorialView& view) {
    engine::Object& shade = cutOut.scene().CreateObject(name, &cutOut);
    auto& rect = shade.AddComponent<engine::RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.sizeDelta = size;
    shade.AddComponent<engine::Image>().color = view.pointerChildColorT;
}

TutorialView::Pointer AddPointer(engine::Object& root, TutorialPointerType type,
                                 TutorialView& view) {
    engine::Object& panel =
        root.scene().CreateObject("Pointer" + std::string(Halvane::Tutorial::NameOf(type)), &root);
    TutorialView::Pointer pointer;
    pointer.PointerType = type;
    pointer.PointerPanel = Stretched(panel).ref<engine::RectTransform>();

    engine::Object& cutOut = root.scene().CreateObject("CutOut", &panel);
    auto& cutRect = cutOut.AddComponent<engine::RectTransform>();
    cutRect.sizeDelta = {200, 100};
    auto& hole = cutOut.AddComponent<engine::Image>();
    hole.color = {1, 1, 1, 0};
    hole.raycastTarget = false;  // the target under it takes the player's press
    AddShade(cutOut, "ShadeTop", {0, 1}, {1, 1}, {0.5f, 0}, {2 * kCover, kCover}, view);
    AddShade(cutOut, "ShadeBottom", {0, 0}, {1, 0}, {0.5f, 1}, {2 * kCover, kCover}, view);
    AddShade(cutOut, "ShadeLeft", {0, 0}, {0, 1}, {1, 0.5f}, {kCover, 0}, view);
    AddShade(cutOut, "ShadeRight", {1, 0}, {1, 1}, {0, 0.5f}, {kCover, 0}, view);
    pointer.PointerImage = hole.ref<engine::Image>();
    // The bubble is placed off the cut-out itself, so it sits beside the target.
    pointer.PlaceForDescription = cutRect.ref<engine::RectTransform>();
    panel.SetActive(false);
    return pointer;
}

// A skip button in a top corner of the overlay (`corner`: (1, 1) top right, (0, 1) top left),
// hidden until a screen asks for it. Pressed, it closes the overlay and hides itself; the screen
// that showed it hears the press and ends its tutorial.
engine::Ref<engine::Button> AddSkipButton(engine::Object& root, const std::string& operation,
                                          const std::string& caption, engine::Vector2 corner,
                                          TutorialView& view) {
    const engine::Vector2 size{300, 90};
    engine::Button& button =
        AddButton(root, operation, caption, {{0, 0}, size}, [view = view.ref<TutorialView>()] {
            if (TutorialView* live = view.Get()) {
                live->Close();
                live->ToggleSkipTutorialButton(false);
                live->ToggleGameTutorialSkipButton(false);
            }
        });
    auto* rect = button.object().GetComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = corner;
    constexpr float kMargin = 30;
    rect->anchoredPosition = {corner.x > 0.5f ? -kMargin : kMargin, -kMargin};
    button.object().SetActive(false);
    return button.ref<engine::Button>();
}

}  // namespace

TutorialView& AddTutorialOverlay(engine::Scene& scene) {
    engine::Object& canvasObject = AddCanvas(scene, "TutorialCanvas", 50);
    canvasObject.GetComponent<engine::Canvas>()->referenceResolution =
        TutorialView::StandartResolution;
    engine::Object& root = scene.CreateObject("TutorialView", &canvasObject);
    Stretched(root);
    auto& view = root.AddComponent<TutorialView>();
    view.pointers.push_back(AddPointer(root, TutorialPointerType::ShopBuy, view));
    view.pointers.push_back(AddPointer(root, TutorialPointerType::ShopExit, view));

    engine::Image& ripple =
        AddImage(root, "Ripple", {{0, 0}, {80, 80}}, {1, 0.85f, 0.3f, 1}, "stick_ripple");
    ripple.raycastTarget = false;
    view.rippleTf =
        ripple.object().GetComponent<engine::RectTransform>()->ref<engine::RectTransform>();
    ripple.object().SetActive(false);

    engine::Image& arrow = AddImage(root, "Arrow", {{0, 0}, {56, 56}}, {1, 1, 1, 1}, "arrow");
    arrow.raycastTarget = false;
    view.descriptionArrow =
        arrow.object().GetComponent<engine::RectTransform>()->ref<engine::RectTransform>();

    engine::Object& bubble = AddPanel(root, "Description", {{0, 0}, {520, 120}}, {1, 1, 1, 1});
    // A tap on the bubble moves the tutorial on; the shades only hold taps back.
    bubble.AddComponent<engine::Button>().operation = kTutorialNextOperation;
    engine::Text& text = AddLabel(bubble, "Text", "", {{0, 0}, {480, 100}}, 40);
    text.color = {0.1f, 0.1f, 0.1f, 1};
    auto& fitter = bubble.AddComponent<engine::ContentSizeFitter>();
    view.descriptionPanel =
        bubble.GetComponent<engine::RectTransform>()->ref<engine::RectTransform>();
    view.descriptionText = text.ref<engine::Text>();
    view.descriptionSizeFitter = fitter.ref<engine::ContentSizeFitter>();

    // Over the shades, so that they can be pressed while the rest of the screen is held back.
    view.skipTutorialButton =
        AddSkipButton(root, kSkipTutorialOperation, "SKIP TUTORIAL", {1, 1}, view);
    view.gameTutorialSkipButton =
        AddSkipButton(root, kSkipGameTutorialOperation, "SKIP", {0, 1}, view);

    engine::Object& blocker = root.scene().CreateObject("ClickBlocker", &root);
    Stretched(blocker);
    blocker.AddComponent<engine::Image>().color = {0, 0, 0, 0};
    blocker.SetActive(false);
    view.clickBlocker = blocker.ref();

    view.Close();
    return view;
}

}  // namespace content
