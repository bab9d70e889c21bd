#include "app/snapshot_png.h"

#include <stdexcept>
#include <vector>

#ifndef TESSARO_WITH_LIBPNG
#error "CMakeLists.txt sets TESSARO_WITH_LIBPNG to 1 or 0 from its TESSARO_PNG option"
#endif
#if TESSARO_WITH_LIBPNG
#include "device/mode_table.h"
#include "device/palette.h"
#include "device/screen_device.h"
#include "device/text_picture.h"
#include "png/png_image.h"
#endif

namespace tessaro {

#if TESSARO_WITH_LIBPNG

namespace {

struct IndexedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

IndexedPicture pictureOf(const Framebuffer& fb) {
    IndexedPicture pic{fb.width(), fb.height(), {}};
    for (int y = 0; y < fb.height(); ++y) pic.pixels.insert(pic.pixels.end(), fb.row(y), fb.row(y) + fb.width());
    return pic;
}

// The text screen as the picture a shown one is: 640 x 400, in the
// device's font.
IndexedPicture pictureOf(const ScreenDevice& device) {
    if (device.mode() != 0) return pictureOf(device.framebuffer());
    Framebuffer text;
    TextPicture().start(device.textScreen(), text);
    return pictureOf(text);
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
