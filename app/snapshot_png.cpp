#include "app/snapshot_png.h"

#include <stdexcept>
#include <vector>

#ifndef TESSARO_WITH_LIBPNG
#error "CMakeLists.txt sets TESSARO_WITH_LIBPNG to 1 or 0 from its TESSARO_PNG option"
#endif
#if TESSARO_WITH_LIBPNG
#include "device/bitmap_font.h"
#include "device/mode_table.h"
#include "device/palette.h"
#include "device/screen_device.h"
#include "png/png_image.h"
#endif

namespace tessaro {

#if TESSARO_WITH_LIBPNG

namespace {

struct IndexedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

// The text screen as the 8 x 16 cells of a 640 x 400 picture.
IndexedPicture renderTextScreen(const TextScreen& text) {
    constexpr int kCellHeight = kTextScreenCellHeight;
    IndexedPicture pic{TextScreen::kColumns * 8, TextScreen::kRows * kCellHeight, {}};
    pic.pixels.assign(static_cast<size_t>(pic.width) * pic.height, 0);
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        for (int col = 1; col <= TextScreen::kColumns; ++col) {
            const auto& cell = text.cell(row, col);
            const auto glyph = bitmapGlyph(cell.ch, kCellHeight);
            for (int r = 0; r < kCellHeight; ++r) {
                for (int b = 0; b < 8; ++b) {
                    if (glyph[r] & (0x80 >> b))
                        pic.pixels[static_cast<size_t>((row - 1) * kCellHeight + r) * pic.width + (col - 1) * 8 + b] =
                            cell.colour;
                }
            }
        }
    }
    return pic;
}

IndexedPicture pictureOf(const ScreenDevice& device) {
    if (device.mode() == 0) return renderTextScreen(device.textScreen());
    const Framebuffer& fb = device.framebuffer();
    IndexedPicture pic{fb.width(), fb.height(), {}};
    for (int y = 0; y < fb.height(); ++y) pic.pixels.insert(pic.pixels.end(), fb.row(y), fb.row(y) + fb.width());
    return pic;
}

}  // namespace

std::vector<uint8_t> pngSnapshot(const ScreenDevice& device) {
    const IndexedPicture pic = pictureOf(device);
    const Palette& palette = modePalette(device.mode());
    const int entries = modeFacts(device.mode())->colours;
    return encodeIndexedPng(
        IndexedImage{pic.width, pic.height, pic.pixels, std::vector<Rgb>(palette.begin(), palette.begin() + entries)});
}

#else

// This build has no PNG library: the text screen can still be written (.txt).
std::vector<uint8_t> pngSnapshot(const ScreenDevice&) {
    throw std::runtime_error("PNG snapshots need a build with libpng; .txt works");
}

#endif

}  // namespace tessaro
