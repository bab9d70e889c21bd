#pragma once

namespace tessaro {

// What the screen device knows of each of its modes. Mode 0 is the 80 x 25
// text screen and has no graphics picture.
struct ModeFacts {
    int mode;
    int width, height;   // pixels; 0 for the text screen
    int colours;         // colour numbers the mode shows: 16 or 256
    int textCellHeight;  // pixels of one text cell (8 wide)

    bool graphics() const { return width > 0; }
    int bitsPerPixel() const { return colours == 256 ? 8 : 1; }
    int planes() const { return colours == 256 ? 1 : 4; }
};

// The facts of a screen mode; nothing for a mode the device does not have.
const ModeFacts* modeFacts(int mode);

// The text screen drawn as a picture (snapshots) uses cells of this height.
inline constexpr int kTextScreenCellHeight = 16;

}  // namespace tessaro
