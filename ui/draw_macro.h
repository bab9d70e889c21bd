#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

namespace tessaro {

class ScreenDevice;

// Where the pen of drawMacro stands and how it draws. The caller keeps it
// from one call to the next, as the old adapter kept its pen between two
// drawing statements, so that a text may set the colour and the scale and
// the next one draw with them.
struct MacroPen {
    double x = 0;
    double y = 0;
    std::optional<int> colour;  // none: the screen's text colour
    int scale = 4;              // one step of a move is scale / 4 pixels
};

// A number the text names as "=" followed by the name, with an optional ";"
// after it. Names are matched regardless of case.
struct MacroVariable {
    std::string_view name;
    int value;
};

// Turtle graphics in the old macro language, letters in either case, blanks
// and ";" between commands ignored:
//   u d l r e f g h [n]  move n steps (default 1) up, down, left, right or
//                        diagonally (e up-right, f down-right, g down-left,
//                        h up-left), drawing a line
//   m x,y                move to (x, y); with a sign before x ("m+4,-2") the
//                        move is relative and scaled like the steps
//   b, n before a move   b: move without drawing; n: draw, then return
//   c n                  pen colour 0 to 255
//   s n                  scale 1 to 255: a step is n / 4 pixels
//   p paint,border       floodFill at the pen, colours 0 to 255
// Every number, written or named, is a whole number from -32768 to 32767;
// a named value keeps its own sign, so m with negative named values is still
// an absolute move, and a negative step count moves the other way.
//
// The whole text is checked before anything is drawn: a command the
// language does not have, a missing or out-of-range number, an unknown name,
// a prefix with no move after it or text that ends inside a command is
// error 5 (DeviceError), and then neither the screen nor the pen changes.
// Lines are clipped at the screen's edges; a move of any length costs no
// more than a line across the screen.
void drawMacro(ScreenDevice& screen, MacroPen& pen, std::string_view text, std::span<const MacroVariable> variables);
inline void drawMacro(ScreenDevice& screen, MacroPen& pen, std::string_view text,
                      std::initializer_list<MacroVariable> variables = {}) {
    drawMacro(screen, pen, text, std::span<const MacroVariable>(variables.begin(), variables.size()));
}

}  // namespace tessaro
