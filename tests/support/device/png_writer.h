#pragma once

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessaro::testing {

// A PNG to make for a test, of any colour type and bit depth: samples holds
// each pixel's channels in the order of the colour type (grey; grey, alpha;
// red, green, blue; red, green, blue, alpha; or the palette index), row by
// row, as numbers of bitDepth bits.
struct PngRecipe {
    int width = 0, height = 0;
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<unsigned> samples;
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;       // tRNS of an indexed picture
    std::optional<png_color_16> transparent;  // tRNS of a grey or RGB picture
};

inline int channelsOf(int colourType) {
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    default: return 4;
    }
}

namespace detail {
inline void appendTo(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
inline void noFlush(png_structp) {}

inline bool encodeSpec(png_structp png, png_infop info, const PngRecipe& s, std::vector<std::vector<uint8_t>>& rows,
                       std::vector<uint8_t>& out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &out, appendTo, noFlush);
    png_set_IHDR(png,
                 info,
                 static_cast<png_uint_32>(s.width),
                 static_cast<png_uint_32>(s.height),
                 s.bitDepth,
                 s.colourType,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), static_cast<int>(s.palette.size()));
    if (!s.paletteAlpha.empty())
        png_set_tRNS(png, info, s.paletteAlpha.data(), static_cast<int>(s.paletteAlpha.size()), nullptr);
    if (s.transparent) {
        png_color_16 t = *s.transparent;
        png_set_tRNS(png, info, nullptr, 0, &t);
    }
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    return true;
}
}  // namespace detail

// The bytes of the PNG; the rows are packed here, most significant bits
// first below 8 bits, high byte first at 16.
inline std::vector<uint8_t> pngBytes(const PngRecipe& s) {
    const int channels = channelsOf(s.colourType);
    const std::size_t bitsPerRow = static_cast<std::size_t>(s.width) * channels * s.bitDepth;
    std::vector<std::vector<uint8_t>> rows(static_cast<std::size_t>(s.height),
                                           std::vector<uint8_t>((bitsPerRow + 7) / 8));
    for (int y = 0; y < s.height; ++y) {
        for (int i = 0; i < s.width * channels; ++i) {
            const unsigned v = s.samples.at(static_cast<std::size_t>(y) * s.width * channels + i);
            auto& row = rows[static_cast<std::size_t>(y)];
            if (s.bitDepth == 16) {
                row[2 * i] = static_cast<uint8_t>(v >> 8), row[2 * i + 1] = static_cast<uint8_t>(v);
            } else if (s.bitDepth == 8) {
                row[i] = static_cast<uint8_t>(v);
            } else {
                const std::size_t bit = static_cast<std::size_t>(i) * s.bitDepth;
                row[bit / 8] = static_cast<uint8_t>(row[bit / 8] | v << (8 - s.bitDepth - bit % 8));
            }
        }
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> out;
    const bool ok = detail::encodeSpec(png, info, s, rows, out);
    png_destroy_write_struct(&png, &info);
    if (!ok) throw std::runtime_error("test PNG not encoded");
    return out;
}

// A PNG's chunks, to take apart and put together with changes.
struct PngChunk {
    std::string type;
    std::vector<uint8_t> data;
};

inline uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

inline std::vector<PngChunk> chunksOf(const std::vector<uint8_t>& png) {
    std::vector<PngChunk> chunks;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = bigEndian32(&png[at]);
        PngChunk c{std::string(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8), {}};
        c.data.assign(png.begin() + static_cast<long>(at) + 8, png.begin() + static_cast<long>(at + 8 + length));
        chunks.push_back(std::move(c));
        at += 12 + length;
    }
    return chunks;
}

// The signature and the chunks, each with its length and a right CRC.
inline std::vector<uint8_t> pngOf(const std::vector<PngChunk>& chunks) {
    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto put32 = [&out](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
    };
    for (const PngChunk& c : chunks) {
        put32(static_cast<uint32_t>(c.data.size()));
        std::vector<uint8_t> body(c.type.begin(), c.type.end());
        body.insert(body.end(), c.data.begin(), c.data.end());
        out.insert(out.end(), body.begin(), body.end());
        put32(static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
    }
    return out;
}

// A PNG whose header states another size, nothing else changed.
inline std::vector<uint8_t> withStatedSize(const std::vector<uint8_t>& png, uint32_t width, uint32_t height) {
    std::vector<PngChunk> chunks = chunksOf(png);
    for (int i = 0; i < 4; ++i) {
        chunks[0].data[i] = static_cast<uint8_t>(width >> (24 - 8 * i));
        chunks[0].data[4 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    return pngOf(chunks);
}

inline void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tessaro::testing
