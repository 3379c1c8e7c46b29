#pragma once
// The pieces the simulator's SVG pictures are written with: a document's frame, shapes and text,
// numbers that are always finite and short, escaped text, and axis steps.
//
// Text may come from anywhere (labels are the data's): it is made valid UTF-8, its control
// characters become spaces, it is cut to a length and escaped for XML. `attributes` arguments are
// written as they are and come from the writers' own code only.

#include <cstddef>
#include <string>
#include <string_view>

namespace simulate::svg {

// The most bytes of one text, and of one tooltip, the pictures write (escaped), so that no label
// makes them grow without end.
inline constexpr std::size_t kMaxTextBytes = 200;
inline constexpr std::size_t kMaxTooltipBytes = 400;

// `text` as XML character data or an attribute value (both quotes escaped): valid UTF-8 (bad
// bytes replaced), control characters as spaces, at most `maxBytes` bytes once escaped (cut
// before a whole character, never inside one or its escape), ending in "…" when it was cut.
std::string Escaped(std::string_view text, std::size_t maxBytes = kMaxTextBytes);

// A coordinate or length: at most two decimals, no exponent, "0" for anything not finite.
std::string Number(double value);

// A number for an axis or a figure, as people read it: up to four significant decimals, an
// exponent only beyond a billion or below a ten-thousandth.
std::string Figure(double value);

// The width of `text` in a sans-serif font of `size` pixels, near enough to decide whether a
// label fits.
double TextWidth(std::string_view text, double size);

// A step of 1, 2 or 5 times a power of ten that cuts `range` into about `ticks` pieces; 1 for a
// range that is not a positive finite number.
double NiceStep(double range, int ticks);

// The colour of lane or series `index`: distinct for neighbours, repeating after ten.
std::string_view Colour(std::size_t index);

// The document's opening (XML declaration, svg element, white background, title) and closing.
std::string Begin(double width, double height, std::string_view title);
std::string End();

void AppendRect(std::string& out, double x, double y, double width, double height,
                std::string_view attributes, std::string_view tooltip = {});
void AppendLine(std::string& out, double x1, double y1, double x2, double y2,
                std::string_view attributes);
void AppendText(std::string& out, double x, double y, std::string_view text,
                std::string_view attributes = {});

}  // namespace simulate::svg
