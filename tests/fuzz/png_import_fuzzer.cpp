// The picture importer over any bytes, as a PNG file: libpng reads it or it
// is refused with one error; what is read has the size in its header,
// within the limit, and gives cells of the mode's colours or a refusal.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/exchange/png_exchange.h"
#include "png/png_image.h"

using namespace tessaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tessaro-png-fuzz-" + std::to_string(::getpid()) + ".png");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        const DecodedPicture picture = readPngFile(path, 80, 80);
        const auto pixels = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
        if (picture.width < 1 || picture.width > 80 || picture.height < 1 || picture.height > 80) __builtin_trap();
        if (picture.rgba.size() != pixels * 4) __builtin_trap();
        if (picture.indexed && picture.indices.size() != pixels) __builtin_trap();
        for (const int mode : {12, 13, 1}) {
            try {
                const ShapeCells cells = pictureCells(picture, mode, "picture");
                if (cells.cols != picture.width || cells.rows != picture.height) __builtin_trap();
                const int colours = cells.screenMode == 13 ? 256 : 16;
                for (const uint8_t c : cells.cells)
                    if (c >= colours) __builtin_trap();
            } catch (const ExchangeRefused&) {
                // A size the grid of that mode does not take.
            }
        }
    } catch (const PngReadError&) {
        // Not a picture the importer takes: refused with its message.
    }
    return 0;
}
