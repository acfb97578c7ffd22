#pragma once

// Where a frame's picture can differ from the one before it, so a back end
// that keeps its pixels between frames repaints only that part.

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/TextLayout.h"

namespace engine {

// The canvas rectangle a call can paint, inside its clip. Text is laid out
// with `metrics`; its lines get a quarter em more at the sides (overhangs)
// and three quarters above and below (a run's picture is the font's full
// height, centred on a line that may be shorter).
Rect DrawBounds(const DrawCommand& command, FontMetrics& metrics);

// Canvas rectangles outside which `after` paints exactly what `before`
// painted; none when the two paint the same. Calls are matched from both
// ends; in between, calls that differ add their old and new bounds (matched
// one for one when both sides have as many, else all of them). A new clear
// colour, or more than kMaxChangedAreas rectangles, gives one rectangle
// holding them all.
inline constexpr size_t kMaxChangedAreas = 32;
std::vector<Rect> ChangedAreas(const DrawList& before, const DrawList& after, FontMetrics& metrics);

}  // namespace engine
