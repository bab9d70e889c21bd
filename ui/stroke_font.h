#pragma once

#include <string>

#include "device/framebuffer.h"

namespace tessaro {

class ScreenDevice;
struct Editor;

// The editor's own line-drawn character set. A glyph of size s drawn at
// (x, y) fills the square (x, y)-(x + 2s, y + 2s); characters stand 2s + 2
// pixels apart.
void drawGlyph(ScreenDevice& screen, int x, int y, char ch, int size, int colour);
// Draws text from (x, y), each character over a black shadow displaced by
// (2, 2) while the editor's shadowText is true.
void drawText(Editor& ed, int x, int y, const std::string& text, int size, int colour);
// Centres text between the x positions left and right.
void drawCentredText(Editor& ed, int left, int right, int y, const std::string& text, int size, int colour);

// Where drawCentredText starts the text.
int centredTextStart(int left, int right, const std::string& text, int size);
// Every pixel drawText(x, y, text, size, ...) may change, shadows included;
// empty for an empty text. Boxes save this much when a text overhangs them.
Rect textBounds(int x, int y, const std::string& text, int size);

}  // namespace tessaro
