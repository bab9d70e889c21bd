#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessaro::testing {

// A PNG file as it is stored, without conversion: for an indexed picture the
// pixel values are the palette indices.
struct PngFile {
    int width = 0, height = 0;
    int bitDepth = 0;
    int colourType = 0;
    int paletteSize = 0;
    std::vector<png_color> palette;
    std::vector<uint8_t> pixels;  // rows of rowBytes, one byte a pixel at 8 bits

    bool indexed8() const { return bitDepth == 8 && colourType == PNG_COLOR_TYPE_PALETTE; }
    int at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Reads a PNG file; nothing when it cannot be read or is no PNG.
inline std::optional<PngFile> readPng(const std::string& path) {
    struct Closer {
        void operator()(FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    if (!file) return std::nullopt;
    png_byte signature[8];
    if (std::fread(signature, 1, 8, file.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0) return std::nullopt;

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return std::nullopt;
    }
    // Everything with a destructor exists before the jump point, so that an
    // error of libpng, which returns here by longjmp, skips no destructor.
    PngFile result;
    std::vector<uint8_t> rows;
    std::vector<png_bytep> rowPointers;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    png_init_io(png, file.get());
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    result.width = static_cast<int>(png_get_image_width(png, info));
    result.height = static_cast<int>(png_get_image_height(png, info));
    result.bitDepth = png_get_bit_depth(png, info);
    result.colourType = png_get_color_type(png, info);
    png_colorp plte = nullptr;
    int entries = 0;
    if (png_get_PLTE(png, info, &plte, &entries) == PNG_INFO_PLTE) result.palette.assign(plte, plte + entries);
    result.paletteSize = entries;
    const size_t rowBytes = png_get_rowbytes(png, info);
    rows.resize(rowBytes * static_cast<size_t>(result.height));
    rowPointers.resize(static_cast<size_t>(result.height));
    for (int y = 0; y < result.height; ++y) rowPointers[y] = rows.data() + rowBytes * static_cast<size_t>(y);
    png_read_image(png, rowPointers.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    result.pixels = std::move(rows);
    return result;
}

}  // namespace tessaro::testing
