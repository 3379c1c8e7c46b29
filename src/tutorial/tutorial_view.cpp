/*
 * Drives a tutorial overlay that frames a target on the screen with a cut-out and a ripple, and
 * explains it in a bubble with an arrow. Open picks the pointer for a type and shows the parts,
 * but keeps the cut-out's images and the bubble transparent; two delayed calls then measure, place
 * and reveal them. The index of the current pointer links these steps, so the delayed calls work
 * on whatever is current when they run. Positions are worked out in screen pixels and turned into
 * canvas units at the end.
 */
#include "tutorial/tutorial_view.h"

#include <algorithm>
#include <cmath>

namespace Halvane::Tutorial {

namespace {

engine::PerRun<engine::Ref<TutorialView>> sInstance;

// Both overloads ignore a part that is unset or gone, so callers can toggle optional parts without
// checking.
void Show(engine::Object* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

template <class T>
void Show(const engine::Ref<T>& component, bool shown) {
    if (T* live = component.Get()) live->object().SetActive(shown);
}

engine::Vector2 PixelCenter(const engine::RectTransform& rect) {
    return rect.ScreenRect().center();
}

}  // namespace

std::string_view NameOf(TutorialPointerType type) {
    switch (type) {
        case TutorialPointerType::Default:
            return "Default";
        case TutorialPointerType::ShopBuy:
            return "ShopBuy";
        case TutorialPointerType::ShopExit:
            return "ShopExit";
    }
    // Reached by a value outside the enumerators, such as a number cast to the type.
    return "Unknown";
}

TutorialView* TutorialView::Instance() {
    // The stored reference is tried first; the search runs when it is empty or its view is gone. A
    // view found by searching is registered through OnCreated, which also hides its pointer.
    // Without a current runtime the result is null.
    if (TutorialView* found = sInstance.get().Get()) return found;
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    if (runtime == nullptr) return nullptr;
    TutorialView* view = runtime->FindObjectOfType<TutorialView>();
    if (view != nullptr) view->OnCreated();
    return view;
}

void TutorialView::OnCreated() {
    sInstance = ref<TutorialView>();
    TogglePointer(false);
}

void TutorialView::OnDestroyed() {
    // Clears the reference only if it is this view's, so destroying an old view doesn't unregister
    // a newer one.
    if (sInstance.get().Get() == this) sInstance = engine::Ref<TutorialView>();
}

// An index outside the list, such as the -1 set after a failed search, means no pointer. The
// result points into the `pointers` vector, so it must not be kept across a change to that vector.
TutorialView::Pointer* TutorialView::current() {
    if (currentPointer < 0 || currentPointer >= static_cast<int>(pointers.size())) return nullptr;
    return &pointers[static_cast<std::size_t>(currentPointer)];
}

engine::Status TutorialView::Open(engine::Canvas* targetCanvas,
                                  engine::RectTransform* targetTransform,
                                  TutorialPointerType pointerType, engine::Vector2 offset,
                                  const std::string& msg) {
    // Stored before SetPointerArea, which schedules the placing that reads it.
    mOffset = offset;
    ToggleDescription(true);
    engine::Status placed = SetPointerArea(targetCanvas, targetTransform, pointerType);
    // On failure the description shown just above is hidden again and its text is left unchanged.
    if (!placed) {
        ToggleDescription(false);
        return placed;
    }
    SetAreaDescription(msg);
    return {};
}

// currentPointer is kept, so a placing still pending can find this pointer's panel inactive and
// leave the overlay closed.
void TutorialView::Close() {
    Show(clickBlocker.Get(), false);
    TogglePointer(false);
    ToggleDescription(false);
}

void TutorialView::ToggleDescription(bool shown) {
    Show(descriptionPanel, shown);
    Show(descriptionArrow, shown);
}

void TutorialView::TogglePointer(bool shown) {
    if (Pointer* pointer = current()) Show(pointer->PointerPanel, shown);
    Show(rippleTf, shown);
}

// With several pointers of one type, the first in the list wins.
engine::Result<TutorialView::Pointer*> TutorialView::GetPointerByType(TutorialPointerType type) {
    for (Pointer& pointer : pointers) {
        if (pointer.PointerType == type) return &pointer;
    }
    return engine::Failure{"Not found tutorial pointer for type '" + std::string(NameOf(type)) +
                           "'."};
}

engine::Status TutorialView::SetPointerArea(engine::Canvas* targetCanvas,
                                            engine::RectTransform* targetTransform,
                                            TutorialPointerType pointerType) {
    // The old panel is hidden while currentPointer still names it; after the index moves on,
    // nothing here would reach it.
    if (Pointer* previous = current()) Show(previous->PointerPanel, false);
    engine::Result<Pointer*> found = GetPointerByType(pointerType);
    if (!found) {
        currentPointer = -1;
        engine::LogError(found.error());
        return engine::Failure{found.error()};
    }
    currentPointer = static_cast<int>(*found - pointers.data());
    Show((*found)->PointerPanel, true);
    // A pointer without a cut-out image needs no placing: its panel is shown, and neither the
    // click blocker nor the delayed call is started.
    if (!(*found)->PointerImage) return {};
    lastTargetTransform = targetTransform ? targetTransform->ref<engine::RectTransform>()
                                          : engine::Ref<engine::RectTransform>();
    lastTargetCanvas =
        targetCanvas ? targetCanvas->ref<engine::Canvas>() : engine::Ref<engine::Canvas>();
    // The cut-out's images stay transparent and the blocker holds clicks back until
    // UpdatePointerPosition runs after POINTER_DELAY, so the pointer isn't seen at its old place.
    SetVisiblityOfPointer(false);
    Show(clickBlocker.Get(), true);
    RealtimeInvoke([this] { UpdatePointerPosition(); }, POINTER_DELAY);
    return {};
}

engine::Vector2 TutorialView::ScreenSize() const {
    const engine::Application& application = runtime().application();
    return {static_cast<float>(application.screenWidth()),
            static_cast<float>(application.screenHeight())};
}

// Screen pixels per canvas unit, or 1 when there is no root canvas.
float TutorialView::Scale() const {
    const engine::RectTransform* root = object().GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = root ? root->rootCanvas() : nullptr;
    return canvas ? canvas->scale() : 1.0f;
}

// Centres the part on a screen pixel, using anchors and a pivot in the middle. On a 1920 by 1080
// screen with scale 2, pixel (1160, 540) lies 200 pixels right of the centre and gives
// anchoredPosition (100, 0).
void TutorialView::PlaceAtPixel(engine::RectTransform& part, engine::Vector2 pixel) const {
    const engine::Vector2 screen = ScreenSize();
    part.anchorMin = part.anchorMax = {0.5f, 0.5f};
    part.pivot = {0.5f, 0.5f};
    part.anchoredPosition = (pixel - screen * 0.5f) * (1.0f / Scale());
}

void TutorialView::UpdatePointerPosition() {
    Pointer* pointer = current();
    engine::Image* cutOut = pointer ? pointer->PointerImage.Get() : nullptr;
    engine::RectTransform* target = lastTargetTransform.Get();
    engine::RectTransform* cutRect =
        cutOut ? cutOut->object().GetComponent<engine::RectTransform>() : nullptr;
    // Lifted before any of the returns below, so no outcome leaves the screen blocked.
    Show(clickBlocker.Get(), false);
    // Closed while it waited: the overlay stays closed, its ripple too.
    engine::RectTransform* panel = pointer ? pointer->PointerPanel.Get() : nullptr;
    if (panel != nullptr && !panel->object().activeSelf()) return;
    if (cutRect == nullptr || target == nullptr || !target->object().activeInHierarchy()) {
        // The target went away while the pointer waited: nothing to point at, and nothing to
        // hold the screen's clicks back for.
        engine::LogWarning("Tutorial: the pointer's target is gone; the pointer stays hidden");
        TogglePointer(false);
        return;
    }
    const float scale = Scale();
    const engine::Rect pixels = target->ScreenRect();
    // The target is measured in pixels and the cut-out sized in canvas units, while mOffset goes
    // the other way. With scale 2, a target of 200 by 100 pixels gives a cut-out of 100 by 50, and
    // an offset of 10 moves it 20 pixels.
    cutRect->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, pixels.size.x / scale);
    cutRect->SetSizeWithCurrentAnchors(engine::Axis::Vertical, pixels.size.y / scale);
    PlaceAtPixel(*cutRect, pixels.center() + mOffset * scale);
    // Must follow the cut-out's placing, because the ripple takes its centre from where the
    // cut-out now is.
    if (engine::RectTransform* ripple = rippleTf.Get())
        PlaceAtPixel(*ripple, PixelCenter(*cutRect));
    SetVisiblityOfPointer(true);
}

void TutorialView::SetAreaDescription(const std::string& msg) {
    if (engine::Text* text = descriptionText.Get()) text->SetText(msg);
    // Fitted after the text is set, so the size read later by UpdateDescriptionPanelPosition
    // belongs to the new text.
    if (engine::ContentSizeFitter* fitter = descriptionSizeFitter.Get()) fitter->Fit();
    SetVisibilityOfDescription(false);
    RealtimeInvoke([this] { UpdateDescriptionPanelPosition(); }, POINTER_DELAY);
}

void TutorialView::UpdateDescriptionPanelPosition() {
    Pointer* pointer = current();
    engine::RectTransform* anchor = pointer ? pointer->PlaceForDescription.Get() : nullptr;
    engine::RectTransform* bubble = descriptionPanel.Get();
    // Without an anchor or a bubble nothing is placed, and the transparency set by
    // SetAreaDescription stays.
    if (anchor == nullptr || bubble == nullptr) return;
    const engine::Vector2 screen = ScreenSize();
    const float kx = screen.x / StandartResolution.x;
    const float ky = screen.y / StandartResolution.y;
    const engine::Vector2 at = PixelCenter(*anchor);
    const engine::Vector2 bubbleSize = bubble->size();
    const engine::Vector2 anchorSize = anchor->size();
    // Both decided once, from the anchor: towards the screen's centre.
    const float dv = at.y > screen.y / 2 ? -1.0f : 1.0f;
    const float dh = at.x > screen.x / 2 ? -1.0f : 1.0f;
    // The bubble sits diagonally beside the anchor. On a 1920 by 1080 screen with kx and ky 1, an
    // anchor of 100 by 100 at (1600, 900) and a bubble of 400 by 200, both signs are -1 and the
    // centre lands at (1350, 750).
    engine::Vector2 placed{at.x + dh * kx * (bubbleSize.x / 2 + anchorSize.x / 2),
                           at.y + dv * ky * (bubbleSize.y / 2 + anchorSize.y / 2)};
    // An anchor at or past the screen's edge would take the bubble off it: it is kept on the
    // screen, as far as it fits, so that its text can be read.
    const engine::Vector2 half = bubbleSize * (0.5f * Scale());
    // std::clamp needs low <= high, which fails for a bubble larger than the screen. At 2000
    // pixels on a 1920 screen, low is 1000 and high 920, so it is centred at 960.
    const auto keep = [](float value, float low, float high) {
        return low > high ? (low + high) / 2 : std::clamp(value, low, high);
    };
    placed.x = keep(placed.x, half.x, screen.x - half.x);
    placed.y = keep(placed.y, half.y, screen.y - half.y);
    PlaceAtPixel(*bubble, placed);
    if (engine::RectTransform* arrow = descriptionArrow.Get()) {
        const engine::Vector2 arrowSize = arrow->size();
        // Measured from the bubble's final place, so the arrow stays with a bubble that was moved
        // back onto the screen. In the example above, a 40 by 40 arrow lands at (1570, 870) and
        // points along (30, 30), about (0.71, 0.71) at unit length.
        const engine::Vector2 arrowAt{placed.x - dh * kx * (bubbleSize.x / 2 + arrowSize.x / 2),
                                      placed.y - dv * ky * (bubbleSize.y / 2 + arrowSize.y / 2)};
        PlaceAtPixel(*arrow, arrowAt);
        const engine::Vector2 towards = at - arrowAt;
        const float length = std::sqrt(towards.x * towards.x + towards.y * towards.y);
        // The length test avoids dividing by zero when the arrow lies on the anchor's centre.
        arrow->SetUp(length > 0.00001f ? towards * (1.0f / length) : engine::Vector2{});
    }
    SetVisibilityOfDescription(true);
}

void TutorialView::SetVisiblityOfPointer(bool shown) {
    pointerChildColorT.a = 0;
    pointerChildColor.a = DEFAULT_POINTER_ALPHA;
    pointerChildCurrentColor = shown ? pointerChildColor : pointerChildColorT;
    Show(rippleTf, shown);
    Pointer* pointer = current();
    engine::Image* cutOut = pointer ? pointer->PointerImage.Get() : nullptr;
    if (cutOut == nullptr) return;
    for (engine::Image* image :
         cutOut->object().GetComponentsInChildren<engine::Image>(engine::Inactive::Include)) {
        // The name test leaves out the cut-out's own image, and also a child that shares its name.
        // Images that don't take raycasts keep their colour.
        if (image->object().name() != cutOut->object().name() && image->raycastTarget) {
            image->color = pointerChildCurrentColor;
        }
    }
}

void TutorialView::SetVisibilityOfDescription(bool shown) {
    descColor = {1, 1, 1, 1};
    descColorT = {1, 1, 1, 0};
    descCurrentColor = shown ? descColor : descColorT;
    engine::RectTransform* bubble = descriptionPanel.Get();
    if (bubble == nullptr) return;
    if (auto* image = bubble->object().GetComponent<engine::Image>())
        image->color = descCurrentColor;
    if (auto* text =
            bubble->object().GetComponentInChildren<engine::Text>(engine::Inactive::Include)) {
        // Just the alpha changes, so the text keeps its own colour, while the bubble's image is
        // set to white.
        text->color.a = descCurrentColor.a;
    }
}

void TutorialView::ToggleSkipTutorialButton(bool shown) {
    Show(skipTutorialButton, shown);
}

void TutorialView::ToggleGameTutorialSkipButton(bool shown) {
    Show(gameTutorialSkipButton, shown);
}

// Waits in unscaled time, so the delayed placing still happens while the game's time is frozen.
void TutorialView::RealtimeInvoke(std::function<void()> action, float time) {
    CallAfterUnscaled(time, std::move(action));
}

void TutorialView::OnFrame() {
    // The ripple breathes on real time, so it also moves in a frozen game.
    engine::RectTransform* ripple = rippleTf.Get();
    if (ripple == nullptr || !ripple->object().activeInHierarchy()) return;
    // Repeats once a second: at phase 0.25 the side is 75 and the alpha 0.75. fmod works on the
    // double before the cast, so the motion stays smooth after a long run.
    const float phase = static_cast<float>(std::fmod(runtime().time().UnscaledTimeNow(), 1.0));
    const float side = 60.0f + 60.0f * phase;
    ripple->sizeDelta = {side, side};
    if (auto* image = ripple->object().GetComponent<engine::Image>()) image->color.a = 1 - phase;
}

}  // namespace Halvane::Tutorial
