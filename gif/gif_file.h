#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "device/picture.h"

namespace tessaro {

class FileSystem;

// The animation as encodeAnimatedGif (gif/gif_encoder.h) describes it,
// encoded by giflib: the desktop's GIF. Throws GifWriteError.
std::vector<uint8_t> encodeGifWithGiflib(const std::vector<IndexedImage>& frames, int delayCentiseconds);

// Writes the animation, encoded by giflib, whole or not at all, as
// replaceNamedFile does (disk/replacing_file.h): only a regular file, or the
// regular file a link names, is replaced; anything else at path is refused
// with GifWriteError and left as it is.
void writeGifFile(const std::vector<IndexedImage>& frames, int delayCentiseconds, const std::filesystem::path& path,
                  FileSystem& fs);

}  // namespace tessaro
