#pragma once
// A text label drawn in the object's rectangle. The engine has no font: PreferredSize() is an
// estimate for layout (each character half the font size wide, each line one font size high),
// which the renderer's real measurement may differ from by a little.

#include <string>
#include <utility>

#include "engine/math.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
  public:
    Text() { color = Color{0.196f, 0.196f, 0.196f, 1}; }

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // Whether drawing it puts anything on the screen: some text, not wholly transparent. What
    // the renderer draws and what a script reads as shown.
    bool HasVisibleText() const { return !text_.empty() && color.a > 0; }

    int fontSize = 14;
    TextAlignment alignment = TextAlignment::UpperLeft;
    std::string font;  // the font's name; empty for the renderer's default

    // The estimated size of the whole text, unwrapped, in layout units: the longest line (in
    // characters, not bytes) and the number of lines ('\n' separated). Empty text needs no room.
    Vector2 PreferredSize() const;

  private:
    std::string text_;
};

}  // namespace engine
