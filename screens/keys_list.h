#pragma once

#include <string>
#include <vector>

namespace tessaro {

class ScreenDevice;

// The information screen a switch of the command line shows instead of
// editing: the keys list in a window of twenty rows that Up and Down
// scroll, until Esc or Enter. It writes on the 80-column text screen, which
// must be set, and leaves its text there when it returns; the program then
// ends.
void showKeysList(ScreenDevice& screen);

// The whole keys list in code page 437: the top border, the header row, a
// separator, then rows 1 to 34, the last of them the bottom border. Shown
// whole where the window cannot scroll.
std::vector<std::string> keysListLines();

// Rows of the keys list (1 to 34) and of its window.
inline constexpr int kKeysListRows = 34;
inline constexpr int kKeysListWindowRows = 20;

}  // namespace tessaro
