#pragma once

#include <string>

#include "device/framebuffer.h"

namespace tessaro {

class ScreenDevice;

// A one-line answer typed at a text position with an underscore caret, in the
// device's text output and its current text colour: letters, digits and the
// colon are accepted up to maxLength characters (a negative maximum allows
// none), Backspace removes the last one. Enter gives the text, possibly
// empty; Esc, and a window close, which arrives as Esc, give the empty text.
// The case of the letters is kept. The field's cells are not cleared first:
// the caller provides them blank.
std::string inputField(ScreenDevice& screen, int column, int row, int maxLength);

// Every pixel inputField(screen, column, row, maxLength) may change on the
// screen's current mode: the cells of the longest text and its caret, whole
// text rows when those cells wrap onto the next row, and the whole screen
// when the field reaches the last text row, where ending the caret's line
// scrolls the screen. Empty on the text screen.
Rect inputFieldArea(const ScreenDevice& screen, int column, int row, int maxLength);

}  // namespace tessaro
