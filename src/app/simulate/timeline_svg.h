#pragma once
// A session's timeline as a standalone SVG 1.1 picture: a time axis (seconds, minutes or hours as
// the length asks), one row per lane with its name, spans as rectangles in the lane's colour with
// their label inside when it fits and a tooltip, marks as diamonds.
//
// The data may be anything: times that are NaN are left out, negative or infinite ones are held
// to the session, text is escaped and cut. Spans and marks closer than a pixel are drawn merged
// (their tooltip says how many), and a picture draws at most 16,000 shapes, so that a ten-hour
// session with thousands of spans stays a picture of a few megabytes at most.

#include <string>

#include "app/simulate/timeline.h"

namespace simulate {

std::string TimelineSvg(const Timeline& timeline);

}  // namespace simulate
