#pragma once

#include <vector>

#include "device/framebuffer.h"
#include "device/mode_table.h"
#include "device/text_screen.h"

namespace tessaro {

// The 80 x 25 text screen as a picture of 8 x 16 cells: each character's
// glyph of the device's font in the cell's colour, on colour 0.
inline constexpr int kTextPictureWidth = TextScreen::kColumns * 8;
inline constexpr int kTextPictureHeight = TextScreen::kRows * kTextScreenCellHeight;

// Keeps a framebuffer showing a text screen. Only the cells that changed
// since the last update are drawn again, so that printing a character costs
// one cell and the front ends send only that part.
class TextPicture {
public:
    // Sizes the picture for the text screen, all colour 0, and draws it.
    void start(const TextScreen& text, Framebuffer& picture);
    void update(const TextScreen& text, Framebuffer& picture);

private:
    // The cells as they were last drawn.
    std::vector<TextScreen::Cell> drawn_;
};

}  // namespace tessaro
