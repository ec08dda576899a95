#pragma once
// The pixels of a one-pixel line, in the order the canvas steps them. Shared with code that
// must know beforehand exactly which pixels a line will set.

#include <cstdlib>

#include "platform/core/Types.h"

// Visits the pixels of the line from a towards b, a included and b left out.
template <class Plot>
void StepLine(TPoint a, TPoint b, Plot&& plot) {
    int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy, x = a.x, y = a.y;
    while (x != b.x || y != b.y) {
        plot(x, y);
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}
