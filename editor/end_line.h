#pragma once

namespace tessaro {

class ScreenDevice;
struct BasicEnd;

// The line a run ends with ("Ok", "Out of DATA in 230"), in the last text
// row of the screen as the program left it, from its first column, in
// colour 15 (the mode's white), cut to the row's width so that nothing
// scrolls. The text colour is put back afterwards.
void showEndLine(ScreenDevice& screen, const BasicEnd& end);
// The same, on a cleared screen of graphicsMode when the program left the
// text screen: the window shows no text screen, and a key could not reach
// a window that is not shown.
void showEndLineOnGraphics(ScreenDevice& screen, const BasicEnd& end, int graphicsMode);

}  // namespace tessaro
