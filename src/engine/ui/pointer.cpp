/*
 * Answers pointer and operation queries by walking the root canvases from the topmost object down.
 * FindGraphicAt stops at the first graphic hit, and the button and slider lookups climb from there
 * to the nearest handler. The operation and text queries use the same walk without testing
 * positions, so covered elements still count. Queries share a per-thread canvas list and a walking
 * flag, so a visitor must not start another query. Clicks run after the walk has ended.
 */
#include "engine/ui/pointer.h"

#include <algorithm>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// Active, enabled root canvases, topmost first. Hosts ask every frame (is a panel up?), so the
// list is kept from call to call instead of allocated each time (so queries may not nest).
const std::vector<Canvas*>& CanvasesTopFirst(Runtime& runtime) {
    static thread_local std::vector<Canvas*> canvases;
    canvases.clear();
    runtime.ForEachObjectOfType<Canvas>([](Canvas& canvas) {
        if (canvas.IsActiveAndEnabled() && canvas.isRootCanvas()) canvases.push_back(&canvas);
    });
    SortInDrawOrder(canvases);
    // Canvases A, B and C with orders 0, 5 and 5 sort to A, B, C and reverse to C, B, A, so of two
    // equal orders the later canvas comes first.
    std::reverse(canvases.begin(), canvases.end());
    return canvases;
}

// Visits `object`'s active hierarchy from the topmost drawn object down (reverse depth-first
// order) until `visit` returns true. Returns whether it did.
template <class Visit>
bool VisitTopFirst(Object& object, Visit& visit) {
    // An inactive object ends the descent here, which leaves out its whole subtree.
    if (!object.activeInHierarchy()) return false;
    const auto& children = object.children();
    // Children are drawn over their parent and later siblings over earlier ones, so the last child
    // is visited first and the object itself after all of them.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (VisitTopFirst(**child, visit)) return true;
    }
    return visit(object);
}

template <class Visit>
void VisitCanvasesTopFirst(Runtime& runtime, Visit visit) {
    // The kept list must not be refilled while it is being walked: a query made from inside
    // another finds nothing, and says so.
    static thread_local bool walking = false;
    if (walking) {
        LogError("An interface query was made from inside another; it finds nothing");
        return;
    }
    walking = true;
    // Clears the flag on every way out, including the early return and an exception from `visit`.
    // If it stayed set, later queries on this thread would find nothing.
    const struct Done {
        ~Done() { walking = false; }
    } done;
    for (Canvas* canvas : CanvasesTopFirst(runtime)) {
        if (VisitTopFirst(canvas->object(), visit)) return;
    }
}

// Components of type T that `match` on the canvases' active objects, in draw order: the reverse
// of what a pointer meets, topmost first.
template <class T, class Match>
std::vector<T*> FindInDrawOrder(Runtime& runtime, Match match) {
    std::vector<T*> found;
    VisitCanvasesTopFirst(runtime, [&](Object& object) {
        const auto& components = object.components();
        // Components are taken backwards as well, so that the final reverse restores their own
        // order within an object.
        for (auto component = components.rbegin(); component != components.rend(); ++component) {
            T* typed = ComponentAs<T>(component->get());
            if (typed && match(*typed)) found.push_back(typed);
        }
        // Never stops the walk, since every match is wanted.
        return false;
    });
    std::reverse(found.begin(), found.end());
    return found;
}

template <class Handler>
Handler* NearestHandler(const Object& from) {
    // Starts at the graphic's own object. A disabled handler is passed over and the climb goes on,
    // but interactable isn't looked at here.
    for (const Object* object = &from; object; object = object->parent()) {
        for (const auto& component : object->components()) {
            Handler* handler = ComponentAs<Handler>(component.get());
            if (handler && handler->IsActiveAndEnabled()) return handler;
        }
    }
    return nullptr;
}

}  // namespace

Graphic* FindGraphicAt(Runtime& runtime, Vector2 screenPixel) {
    Graphic* hit = nullptr;
    VisitCanvasesTopFirst(runtime, [&](Object& object) {
        const auto* rect = object.GetComponent<RectTransform>();
        // Without a rectangle the object can't be hit, but the walk continues to what lies
        // beneath.
        if (!rect) return false;
        for (const auto& component : object.components()) {
            Graphic* graphic = ComponentAs<Graphic>(component.get());
            if (!graphic || !graphic->raycastTarget || !graphic->IsActiveAndEnabled()) continue;
            if (rect->ScreenRect().Contains(screenPixel)) {
                hit = graphic;
                return true;
            }
        }
        return false;
    });
    return hit;
}

Button* FindButtonAt(Runtime& runtime, Vector2 screenPixel) {
    Graphic* graphic = FindGraphicAt(runtime, screenPixel);
    if (!graphic) return nullptr;
    Button* button = NearestHandler<Button>(graphic->object());
    // A button that isn't interactable gives nullptr instead of handing the press to a button
    // higher up, so a locked button inside a clickable panel doesn't press the panel.
    return button && button->interactable ? button : nullptr;
}

Slider* FindSliderAt(Runtime& runtime, Vector2 screenPixel) {
    Graphic* graphic = FindGraphicAt(runtime, screenPixel);
    if (!graphic) return nullptr;
    Slider* slider = NearestHandler<Slider>(graphic->object());
    return slider && slider->interactable ? slider : nullptr;
}

bool ClickAt(Runtime& runtime, Vector2 screenPixel) {
    Button* button = FindButtonAt(runtime, screenPixel);
    // The walk is over by now, so a click listener can make interface queries of its own.
    return button && button->Click();
}

Button* FindButtonByOperation(Runtime& runtime, std::string_view operation) {
    const auto pressable = [&](const Button* button) {
        return button->operation == operation && button->usable();
    };
    Button* found = nullptr;
    VisitCanvasesTopFirst(runtime, [&](Object& object) {
        for (const auto& component : object.components()) {
            Button* button = ComponentAs<Button>(component.get());
            if (button && pressable(button)) {
                found = button;
                return true;
            }
        }
        return false;
    });
    if (found) return found;
    // The walk skips canvases that are inactive or disabled. RootCanvasOf counts those canvases
    // all the same, so their buttons stay out of this fallback and only buttons with no canvas at
    // all are considered.
    return runtime.FindObjectOfType<Button>(
        [&](const Button& button) { return pressable(&button) && !RootCanvasOf(button.object()); });
}

std::vector<Button*> FindButtonsByOperation(Runtime& runtime, std::string_view operation) {
    const auto bound = [&](const Button& button) { return button.operation == operation; };
    // Matches on the name alone, without usable(), so locking a button doesn't shift the positions
    // of the others.
    std::vector<Button*> found = FindInDrawOrder<Button>(runtime, bound);
    for (Button* button : runtime.FindObjectsOfType<Button>()) {
        if (bound(*button) && !RootCanvasOf(button->object())) found.push_back(button);
    }
    return found;
}

bool PressOperation(Runtime& runtime, std::string_view operation) {
    Button* button = FindButtonByOperation(runtime, operation);
    return button && button->Click();
}

std::vector<Text*> FindShownTexts(Runtime& runtime) {
    // The walk has already left out inactive objects and canvases, so this mainly drops disabled
    // and blank texts.
    return FindInDrawOrder<Text>(runtime, [](const Text& text) {
        return text.IsActiveAndEnabled() && text.HasVisibleText();
    });
}

}  // namespace engine
