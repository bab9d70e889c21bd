/*
 * Builds the picture that a screen mode's status panel should show, for a pixel-by-pixel
 * comparison with the editor's screen. A table of fixed coordinates and a small record of the
 * shown values are turned into an ordered list of drawing steps, which expectedPicture paints on a
 * blank screen. Later steps paint over earlier ones, so the order in which they are pushed is part
 * of the result. The indicator and read-out steps are shared between the whole panel and the
 * pictures of a single compartment, which keeps the two from drifting apart.
 */
#pragma once

#include <array>
#include <string>
#include <vector>

#include "device/framebuffer.h"
#include "tests/support/scripted_editor.h"

namespace tessaro::testing {

// The status panel of one screen mode in pixels, worked out by hand from the
// design-screen geometry (halves to even), so that the tests do not share
// the editor's own formulas.
struct PanelGeometry {
    // The tables below fill this struct by position, and nearly all members are plain ints or
    // rectangles, so reordering them would still compile while moving numbers to the wrong place.
    int mode;
    Rect frame;
    int upperDivider, lowerDivider;
    Rect legendArea, indicatorArea, readoutArea;  // inside the frame and dividers
    std::array<int, 4> legendY;
    Rect indicatorBack;
    int statusY;
    Rect swatch;
    int colourY, bufferY;
    Rect readoutXBack, readoutYBack;
    int readoutY, readoutYTextX;
    int size;
};

inline const PanelGeometry kPanel12{12,
                                    {0, 240, 180, 479},
                                    348,
                                    444,
                                    {1, 241, 179, 347},
                                    {1, 349, 179, 443},
                                    {1, 445, 179, 478},
                                    {252, 276, 300, 324},
                                    {10, 349, 176, 433},
                                    360,
                                    {96, 384, 170, 396},
                                    384,
                                    408,
                                    {4, 446, 80, 475},
                                    {80, 446, 160, 475},
                                    456,
                                    100,
                                    4};

// The heights follow those of mode 12 scaled by 350/480, and two of them show the rounding: 360
// gives 262.5 and becomes 262, while 408 gives 297.5 and becomes 298. The horizontal numbers stay
// as they are in mode 12.
inline const PanelGeometry kPanel9{9,
                                   {0, 175, 180, 349},
                                   254,
                                   324,
                                   {1, 176, 179, 253},
                                   {1, 255, 179, 323},
                                   {1, 325, 179, 348},
                                   {184, 201, 219, 236},
                                   {10, 255, 176, 316},
                                   262,
                                   {96, 280, 170, 289},
                                   280,
                                   298,
                                   {4, 326, 80, 346},
                                   {80, 326, 160, 346},
                                   332,
                                   100,
                                   4};

// With 200 rows the scale is 200/480, so the first legend line goes from 252 to 105 and the upper
// divider from 348 to 145.
inline const PanelGeometry kPanel8{8,
                                   {0, 100, 180, 199},
                                   145,
                                   185,
                                   {1, 101, 179, 144},
                                   {1, 146, 179, 184},
                                   {1, 186, 179, 198},
                                   {105, 115, 125, 135},
                                   {10, 146, 176, 181},
                                   150,
                                   {96, 160, 170, 165},
                                   160,
                                   170,
                                   {4, 186, 80, 198},
                                   {80, 186, 160, 198},
                                   190,
                                   100,
                                   4};

// Vertical numbers equal those of mode 8, while the horizontal ones and the text size are halved:
// the swatch starts at 48 instead of 96. The compartments end at 89, one column inside the frame's
// 90, not at half of 179. The mode is a parameter because it only selects the screen to draw on,
// and the coordinates do not depend on it.
inline PanelGeometry panel320(int mode) {
    return {mode,
            {0, 100, 90, 199},
            145,
            185,
            {1, 101, 89, 144},
            {1, 146, 89, 184},
            {1, 186, 89, 198},
            {105, 115, 125, 135},
            {5, 146, 88, 181},
            150,
            {48, 160, 85, 165},
            160,
            170,
            {2, 186, 40, 198},
            {40, 186, 80, 198},
            190,
            50,
            2};
}

// What the panel shows of the editing state.
struct PanelContent {
    // The defaults are the state right after start-up, which expectedPanel uses when no content is
    // given.
    std::string statusWord = "Moving";
    int colour = 15;
    int buffer = 1;
    int cursorX = 1, cursorY = 1;
};

// Appends the steps only; the caller must already have filled the compartment, since indicatorBack
// is narrower than indicatorArea (columns 10 to 176 against 1 to 179 in mode 12).
inline void addIndicators(std::vector<DrawStep>& steps, const PanelGeometry& g, const PanelContent& c) {
    const Rect& b = g.indicatorBack;
    steps.push_back(fillStep(b.x0, b.y0, b.x1, b.y1, 1));
    // The labels start at column 5 in every mode, even where the other horizontal numbers are
    // halved.
    steps.push_back(textStep(5, g.statusY, "Mode: " + c.statusWord, g.size, 9));
    steps.push_back(fillStep(g.swatch.x0, g.swatch.y0, g.swatch.x1, g.swatch.y1, c.colour));
    steps.push_back(textStep(5, g.colourY, "Color :", g.size, 9));
    steps.push_back(textStep(5, g.bufferY, "Buffer : " + std::to_string(c.buffer), g.size, 9));
}

inline void addReadouts(std::vector<DrawStep>& steps, const PanelGeometry& g, const PanelContent& c) {
    const Rect& x = g.readoutXBack;
    const Rect& y = g.readoutYBack;
    steps.push_back(fillStep(x.x0, x.y0, x.x1, x.y1, 3));
    steps.push_back(textStep(5, g.readoutY, "X: " + std::to_string(c.cursorX), g.size, 11));
    // This fill comes after the X text on purpose: the two backgrounds meet at column 80 in mode
    // 12, so whatever part of a long X value reaches that column or beyond is painted over before
    // the Y text is drawn.
    steps.push_back(fillStep(y.x0, y.y0, y.x1, y.y1, 3));
    steps.push_back(textStep(g.readoutYTextX, g.readoutY, "Y: " + std::to_string(c.cursorY), g.size, 11));
}

// The whole panel as the start-up leaves it: compartments, dividers, legend,
// indicators, read-outs, and the frame that the editing view draws last.
inline Picture expectedPanel(const PanelGeometry& g, const PanelContent& c = {}) {
    std::vector<DrawStep> steps;
    const Rect& l = g.legendArea;
    const Rect& i = g.indicatorArea;
    const Rect& r = g.readoutArea;
    steps.push_back(fillStep(l.x0, l.y0, l.x1, l.y1, 2));
    steps.push_back(fillStep(r.x0, r.y0, r.x1, r.y1, 3));
    steps.push_back(fillStep(i.x0, i.y0, i.x1, i.y1, 1));
    // The dividers run the full width of the frame, so their end pixels lie on its sides until the
    // frame is drawn.
    steps.push_back(lineStep(g.frame.x0, g.upperDivider, g.frame.x1, g.upperDivider, 10));
    steps.push_back(lineStep(g.frame.x0, g.lowerDivider, g.frame.x1, g.lowerDivider, 11));
    const std::array<const char*, 4> legend{"F1 : Help", "F2 : Save", "F3 : Load", "F4 : Status"};
    for (size_t k = 0; k < legend.size(); ++k) steps.push_back(textStep(5, g.legendY[k], legend[k], g.size, 10));
    addIndicators(steps, g, c);
    addReadouts(steps, g, c);
    // Has to stay last: in mode 12 the pixel at (0, 348) is first 10 from the upper divider and
    // ends as 15 from the frame.
    steps.push_back(boxStep(g.frame.x0, g.frame.y0, g.frame.x1, g.frame.y1, 15));
    return expectedPicture(g.mode, steps);
}

// The indicator compartment alone, as drawIndicators leaves it.
inline Picture expectedIndicators(const PanelGeometry& g, const PanelContent& c) {
    // No divider or frame is drawn here, so the picture is meaningful only within indicatorArea,
    // and a comparison should be limited to it.
    std::vector<DrawStep> steps;
    const Rect& i = g.indicatorArea;
    steps.push_back(fillStep(i.x0, i.y0, i.x1, i.y1, 1));
    addIndicators(steps, g, c);
    return expectedPicture(g.mode, steps);
}

// The read-out compartment alone.
inline Picture expectedReadouts(const PanelGeometry& g, const PanelContent& c) {
    std::vector<DrawStep> steps;
    const Rect& r = g.readoutArea;
    // Fills the whole compartment first, because the two read-out backgrounds leave its edges
    // uncovered, such as columns 161 to 179 in mode 12.
    steps.push_back(fillStep(r.x0, r.y0, r.x1, r.y1, 3));
    addReadouts(steps, g, c);
    return expectedPicture(g.mode, steps);
}

}  // namespace tessaro::testing
