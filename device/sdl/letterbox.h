#pragma once

namespace tessaro {

// Where the picture lies in the window, in window pixels.
struct PictureBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PictureBox&) const = default;
};

// The largest 4:3 box that fits a window of the given size, centred. Every
// mode is shown at 4:3, as on the monitors it was made for, so 320 x 200 and
// 640 x 200 are stretched vertically; the rest of the window stays black.
PictureBox letterbox(int windowWidth, int windowHeight);

}  // namespace tessaro
