#pragma once

#include <cstdint>
#include <iosfwd>

#include "app/options.h"

namespace tessaro {

// --run PROG.BAS: runs the program file from its first line, from the text
// screen as BASIC starts, with no title and no editing. The window opens at
// the size of requestedMode's screen and shows the program's screen, its
// text screen included. Headless, the keys of --keys (none without it)
// reach INKEY$ and its wait steps move TIMER; the --screenshot is the screen
// as the program left it. In the window the end line is shown and the
// window closes at the next key. Standard output gets what the program
// printed, then the end line ("Ok", "Out of DATA in 230") on a line of its
// own. Returns the exit status: 0 when the program ran, whatever its end;
// 1 when the file cannot be read, there is no window or a snapshot failed;
// 2 for a bad key script.
int runBasicFile(const Options& options, int16_t requestedMode, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace tessaro
