#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "device/ascii.h"
#include "device/bitmap_font.h"
#include "device/mode_table.h"
#include "device/headless/headless_frontend.h"
#include "device/palette.h"
#include "device/png_image.h"
#include "device/screen_device.h"

namespace tessaro {

namespace {

// Paths are quoted in full up to this; the file name is at their end.
constexpr std::size_t kShownPathChars = 200;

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
                        pic.pixels[static_cast<size_t>((row - 1) * kCellHeight + r) * pic.width + (col - 1) * 8 + b] = cell.colour;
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

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

std::string cannotWrite(const std::string& path) {
    return "cannot write " + quotedForMessage(path, kShownPathChars);
}

void writePng(const IndexedPicture& pic, int mode, const std::string& path) {
    const Palette& palette = modePalette(mode);
    const int entries = modeFacts(mode)->colours;
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw std::runtime_error(cannotWrite(path));
    std::vector<uint8_t> bytes;
    try {
        bytes = encodeIndexedPng(IndexedImage{pic.width, pic.height, pic.pixels,
                                              std::vector<Rgb>(palette.begin(), palette.begin() + entries)});
    } catch (const PngWriteError&) {
        throw std::runtime_error("out of memory writing " + quotedForMessage(path, kShownPathChars));
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // Closing writes what stdio still holds: its failure is a failed write too.
    const bool flushed = std::fflush(file.get()) == 0;
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !flushed || !closed) throw std::runtime_error(cannotWrite(path));
}

void writeText(const TextScreen& text, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int row = 1; row <= TextScreen::kRows; ++row) out << text.lineUtf8(row) << '\n';
    out.flush();
    if (!out) throw std::runtime_error(cannotWrite(path));
}

}  // namespace

void writeSnapshot(const ScreenDevice& device, const std::string& path) {
    if (endsWithNoCase(path, ".txt")) {
        writeText(device.textScreen(), path);
    } else {
        writePng(pictureOf(device), device.mode(), path);
    }
}

}  // namespace tessaro
