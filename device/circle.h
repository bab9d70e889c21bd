#pragma once

#include <optional>

namespace tessaro {

class ScreenDevice;

// BASIC's CIRCLE: a circle, ellipse or arc about a pixel centre, in the
// midpoint algorithm, as GW-BASIC draws it. The radius is along x when the
// aspect (y over x) is at most 1, along y otherwise; without an aspect the
// mode's pixel shape gives the one that looks round on a 4:3 screen. Angles
// are radians from 0 to 2 pi; a negative one also draws the radius to its
// end. Error 5 for a negative radius or an angle past 2 pi; 6 for a radius
// too large.
struct CircleShape {
    double radius = 0;
    std::optional<double> start, stop, aspect;
};
void drawCircle(ScreenDevice& screen, int cx, int cy, const CircleShape& shape, int colour);

// The aspect that CIRCLE takes when none is given, for a mode's pixel size.
double defaultCircleAspect(int width, int height);

}  // namespace tessaro
