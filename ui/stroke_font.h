#pragma once

#include <string_view>

#include "context/draw_target.h"
#include "device/framebuffer.h"

namespace tessaro {

class ScreenDevice;

// How a label is drawn: the glyph size s, the colour, and whether each
// character stands over a black shadow displaced by (2, 2).
struct TextStyle {
    int size = 1;
    int colour = 15;
    bool shadow = false;
};

// The editor's own line-drawn character set. A glyph of size s drawn at
// (x, y) fills the square (x, y)-(x + 2s, y + 2s); characters stand 2s + 2
// pixels apart.
void drawGlyph(ScreenDevice& screen, int x, int y, char ch, int size, int colour);
// Draws text from (x, y), each character's shadow just before the character.
void drawText(ScreenDevice& screen, int x, int y, std::string_view text, const TextStyle& style);
// Centres text between the x positions left and right.
void drawCentredText(ScreenDevice& screen, int left, int right, int y, std::string_view text, const TextStyle& style);

// The same for a label of the editor's: in the target's screen, with the
// shadow its labels have at the moment.
inline void drawText(const DrawTarget& t, int x, int y, std::string_view text, int size, int colour) {
    drawText(t.screen, x, y, text, {size, colour, t.shadowText});
}
inline void drawCentredText(const DrawTarget& t, int left, int right, int y, std::string_view text, int size,
                            int colour) {
    drawCentredText(t.screen, left, right, y, text, {size, colour, t.shadowText});
}

// Where drawCentredText starts the text.
int centredTextStart(int left, int right, std::string_view text, int size);
// Every pixel drawText(x, y, text, size, ...) may change, shadows included;
// empty for an empty text. Boxes save this much when a text overhangs them.
Rect textBounds(int x, int y, std::string_view text, int size);

}  // namespace tessaro
