// Draws the editor's icon at each size asked for: the first letter of the
// title screen's logo, drawn by the title screen's own code at the largest
// whole-pixel step that fits the square, filled and outlined in the logo's
// colours on its black. Written as 8-bit indexed PNGs in the palette of
// mode 12, as OUTDIR/NxN/apps/tessaro.png (the layout of an icon theme).
//
// Usage: tessaro_make_icons OUTDIR SIZE...   (SIZE from 16 to 256)

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "device/off_screen.h"
#include "device/palette.h"
#include "device/picture.h"
#include "device/screen_device.h"
#include "disk/file_system.h"
#include "png/png_image.h"
#include "screens/title_screen.h"
#include "ui/draw_macro.h"

namespace tessaro {
namespace {

// The logo's letters are one unit wide bands; the T is 3 units wide and 5
// high. Its colours are the title's: outline 10, filled with 2.
constexpr int kLetterWidthUnits = 3, kLetterHeightUnits = 5;
constexpr int kOutline = 10, kFill = 2, kBackground = 0;
constexpr int kSmallest = 16, kLargest = 256;

IndexedImage drawIcon(ScreenDevice& screen, int size) {
    screen.setMode(12);
    // A margin of a pixel for every 32 of the icon, none on the smallest.
    const int room = size - 2 * (size / 32);
    const int unit = (room - 1) / kLetterHeightUnits;
    const int x0 = (size - (kLetterWidthUnits * unit + 1)) / 2;
    const int y0 = (size - (kLetterHeightUnits * unit + 1)) / 2 + kLetterHeightUnits * unit;
    MacroPen pen;
    drawMacro(screen, pen, "c=c; bm=x;,=y; s=s;", {{"c", kOutline}, {"x", x0}, {"y", y0}, {"s", 4 * unit}});
    drawLogoLetters(screen, pen);
    // The rest of the logo stands right of the T, beyond the icon.
    screen.fillPixelBox(x0 + kLetterWidthUnits * unit + 1,
                        0,
                        screen.framebuffer().width() - 1,
                        screen.framebuffer().height() - 1,
                        kBackground);
    // Inside the stem, above its foot.
    drawMacro(screen,
              pen,
              "bm=x;,=y; p=paint;,=border;",
              {{"x", x0 + unit + (unit + 1) / 2}, {"y", y0 - (unit + 1) / 2}, {"paint", kFill}, {"border", kOutline}});

    IndexedImage icon;
    icon.width = icon.height = size;
    icon.pixels.reserve(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) icon.pixels.push_back(screen.framebuffer().at(x, y));
    const Palette& palette = modePalette(12);
    icon.palette.assign(palette.begin(), palette.begin() + 16);
    return icon;
}

int run(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: tessaro_make_icons OUTDIR SIZE...\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    OffScreen off(12);
    ScreenDevice& screen = off.screen;
    PosixFileSystem files;
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (*argv[i] == '\0' || *end != '\0' || size < kSmallest || size > kLargest) {
            std::cerr << "tessaro_make_icons: a size is a whole number from 16 to 256, not " << argv[i] << '\n';
            return 2;
        }
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = out / name / "apps";
        std::filesystem::create_directories(folder);
        writeIndexedPngFile(drawIcon(screen, static_cast<int>(size)), folder / "tessaro.png", files);
    }
    return 0;
}

}  // namespace
}  // namespace tessaro

int main(int argc, char** argv) {
    try {
        return tessaro::run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "tessaro_make_icons: " << e.what() << '\n';
        return 1;
    }
}
