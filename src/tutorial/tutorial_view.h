#pragma once
// The tutorial overlay: points the player at one control of a screen. It darkens everything
// around a cut-out sized and placed over the target control, shows a ripple at the target,
// blocks clicks while it moves, and puts a text bubble with an arrow next to the target, on the
// side of the screen that has room. Placement waits POINTER_DELAY seconds of real time, so the
// overlay also works in a frozen game. One overlay per scene, reached through Instance().
//
// Geometry: the overlay's parts are children of its full-screen root, anchored at its centre;
// targets may sit on any canvas, and are read through their rectangles on the screen.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace Halvane::Tutorial {

enum class TutorialPointerType : int { Default = 0, ShopBuy = 1, ShopExit = 2 };

std::string_view NameOf(TutorialPointerType type);

class TutorialView : public engine::Component {
  public:
    // One pointer shape, authored.
    struct Pointer {
        TutorialPointerType PointerType = TutorialPointerType::Default;
        engine::Ref<engine::RectTransform> PointerPanel;
        // The cut-out; its child images are the darkening panels. None: the pointer is only
        // shown, not placed.
        engine::Ref<engine::Image> PointerImage;
        engine::Ref<engine::RectTransform> PlaceForDescription;
    };

    static inline const engine::Vector2 StandartResolution{1920, 1080};
    static constexpr float POINTER_DELAY = 0.6f;
    static constexpr float DEFAULT_POINTER_ALPHA = 0.92f;

    // The overlay of the loaded scenes, found on first use; null while there is none.
    static TutorialView* Instance();

    // Points at `targetTransform` with the pointer of `pointerType`, the cut-out moved by
    // `offset` (canvas units), and shows `msg` in the bubble. A type with no authored pointer
    // fails with "Not found tutorial pointer for type '...'." and leaves the overlay hidden.
    engine::Status Open(engine::Canvas* targetCanvas, engine::RectTransform* targetTransform,
                        TutorialPointerType pointerType, engine::Vector2 offset,
                        const std::string& msg);
    void Close();
    void ToggleDescription(bool shown);
    void TogglePointer(bool shown);
    engine::Status SetPointerArea(engine::Canvas* targetCanvas,
                                  engine::RectTransform* targetTransform,
                                  TutorialPointerType pointerType);
    void SetAreaDescription(const std::string& msg);
    void SetVisiblityOfPointer(bool shown);
    void SetVisibilityOfDescription(bool shown);
    void ToggleSkipTutorialButton(bool shown);
    void ToggleGameTutorialSkipButton(bool shown);
    void UpdatePointerPosition();
    void UpdateDescriptionPanelPosition();
    engine::Result<Pointer*> GetPointerByType(TutorialPointerType type);
    void RealtimeInvoke(std::function<void()> action, float time);

    std::vector<Pointer> pointers;
    engine::Ref<engine::RectTransform> descriptionPanel;
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::ContentSizeFitter> descriptionSizeFitter;
    engine::Ref<engine::Button> skipTutorialButton, gameTutorialSkipButton;
    // Turned so that its up direction points from it to the anchor.
    engine::Ref<engine::RectTransform> descriptionArrow;
    engine::Ref<engine::RectTransform> rippleTf;
    engine::Ref<engine::Object> clickBlocker;

    // Index into `pointers`, or -1.
    int currentPointer = -1;
    engine::Ref<engine::RectTransform> lastTargetTransform;
    engine::Ref<engine::Canvas> lastTargetCanvas;
    engine::Vector2 mOffset;

    engine::Color pointerChildColor{0, 0, 0, 1};
    engine::Color pointerChildColorT{1, 1, 1, 0};
    engine::Color pointerChildCurrentColor;
    engine::Color descColor{1, 1, 1, 1};
    engine::Color descColorT{1, 1, 1, 0};
    engine::Color descCurrentColor;

    // The pointer in use, or null.
    Pointer* current();

  protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnFrame() override;

  private:
    engine::Vector2 ScreenSize() const;
    // Screen pixels per overlay unit.
    float Scale() const;
    // Places a part of the overlay so that its centre lies at `pixel` on the screen.
    void PlaceAtPixel(engine::RectTransform& part, engine::Vector2 pixel) const;
};

}  // namespace Halvane::Tutorial
