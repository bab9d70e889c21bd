#pragma once

#include <array>
#include <string>
#include <vector>

namespace tessaro {

class ScreenDevice;

// The information screens a switch of the command line shows instead of
// editing. Each writes on the 80-column text screen, which must be set, and
// leaves its text there when it returns; the program then ends.

// The header block, the parameters and the screen modes.
void showUsage(ScreenDevice& screen);

// The header block, a note to the pupils and one program message chosen at
// random with the clock as the seed.
void showAbout(ScreenDevice& screen);

// The keys list in a window of twenty rows that Up and Down scroll, until
// Esc or Enter.
void showKeysList(ScreenDevice& screen);

// The 18 program messages, in code page 437; entries 1 to 17 end with
// CR LF, entry 18 with no line end.
inline constexpr int kProgramMessageCount = 18;
const std::array<std::string, kProgramMessageCount>& programMessages();

// Entry n (1 to 18) for a random number r in [0, 1): floor(r * 18) + 1.
int programMessageFor(double r);

// The whole keys list in code page 437: the top border, the header row, a
// separator, then rows 1 to 34, the last of them the bottom border. Shown
// whole where the window cannot scroll.
std::vector<std::string> keysListLines();

// Rows of the keys list (1 to 34) and of its window.
inline constexpr int kKeysListRows = 34;
inline constexpr int kKeysListWindowRows = 20;

}  // namespace tessaro
