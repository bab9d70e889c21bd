#pragma once

#include <array>
#include <string>

namespace tessaro {

class ScreenDevice;

// The information screen a switch of the command line shows instead of
// editing: the header block, a note to the pupils and one program message
// chosen at random with the clock as the seed. It writes on the 80-column
// text screen, which must be set, and leaves its text there when it
// returns; the program then ends.
void showAbout(ScreenDevice& screen);

// The 18 program messages, in code page 437; entries 1 to 17 end with
// CR LF, entry 18 with no line end.
inline constexpr int kProgramMessageCount = 18;
const std::array<std::string, kProgramMessageCount>& programMessages();

// Entry n (1 to 18) for a random number r in [0, 1): floor(r * 18) + 1.
int programMessageFor(double r);

}  // namespace tessaro
