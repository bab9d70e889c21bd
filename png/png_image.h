#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "device/picture.h"

namespace tessaro {

class FileSystem;

// A PNG file that cannot be read: not a PNG, cut short, damaged, or a file
// that cannot be opened. The message is one line.
class PngReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A PNG file larger than the reader was allowed to take; its size is that of
// its header, nothing of its pixels having been read.
class PngTooLarge : public PngReadError {
public:
    PngTooLarge(long headerWidth, long headerHeight)
        : PngReadError("picture of " + std::to_string(headerWidth) + " x " + std::to_string(headerHeight) + " pixels"),
          width(headerWidth),
          height(headerHeight) {}
    long width, height;
};

// A PNG that could not be written; the message is one line.
class PngWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The most a PNG file may hold: far above what a picture of the largest grid
// needs, whatever its colour type and extra chunks, and small enough to read
// at once. A larger file is refused before anything of it is decoded.
inline constexpr std::size_t kMaxPngFileBytes = std::size_t{4} << 20;

// Reads a PNG of any colour type and bit depth (grey, RGB, indexed, with or
// without alpha or tRNS, 1 to 16 bits, interlaced or not) through libpng's
// transformations; 16-bit channels are scaled to 8 with rounding. The size
// in the header is checked against the limits before any pixel memory is
// taken. Reading ends with the last row: what follows it in the file is
// neither unpacked nor checked.
DecodedPicture readPngFile(const std::filesystem::path& path, int maxWidth, int maxHeight);

// The picture as an 8-bit indexed PNG file's bytes.
std::vector<uint8_t> encodeIndexedPng(const IndexedImage& image);

// Writes the picture as an 8-bit indexed PNG file, whole or not at all, as
// replaceNamedFile does (disk/replacing_file.h): only a regular file, or the
// regular file a link names, is replaced; anything else at path is refused
// with PngWriteError and left as it is.
void writeIndexedPngFile(const IndexedImage& image, const std::filesystem::path& path, FileSystem& fs);

}  // namespace tessaro
