#pragma once

namespace tessaro {

class ScreenDevice;

// The information screen of the command line's /? and /H, shown instead
// of editing: the header block, the parameters and the screen modes. It
// writes on the 80-column text screen, which must be set, and leaves its
// text there when it returns; the program then ends.
void showUsage(ScreenDevice& screen);

}  // namespace tessaro
