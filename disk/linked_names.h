#pragma once

#include <filesystem>

#include "disk/file_system.h"

namespace tessaro {

// The file a write under a listed name replaces: the name itself, or, when
// the name is a symbolic link, the regular file it leads to, which must lie
// in the directory itself under a name the file channel accepts (see
// FileLayer on links). 0 with that file in written, or the error number the
// write is refused with: 75 for a link to nothing, out of the directory or
// to another kind of name.
int fileWrittenFor(FileSystem& fs, const std::filesystem::path& directory, const std::filesystem::path& listed,
                   std::filesystem::path& written);

}  // namespace tessaro
