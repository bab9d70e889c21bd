#pragma once

namespace tessaro {

class ScreenDevice;
struct BasicEnd;

// The line a run ends with ("Ok", "Out of DATA in 230"), in the last text
// row of the screen as the program left it, from its first column, in
// colour 15 (the mode's white), cut to the row's width so that nothing
// scrolls. The text colour is put back afterwards.
void showEndLine(ScreenDevice& screen, const BasicEnd& end);

}  // namespace tessaro
