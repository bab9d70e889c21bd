#include "disk/linked_names.h"

#include <cerrno>

#include "disk/error_numbers.h"
#include "disk/file_errors.h"
#include "disk/file_names.h"

namespace tessaro {

int fileWrittenFor(FileSystem& fs, const std::filesystem::path& directory, const std::filesystem::path& listed,
                   std::filesystem::path& written) {
    written = listed;
    bool link = false;
    if (const int error = fs.isSymbolicLink(listed, link)) {
        return error == ENOENT ? 0 : deviceErrorFor(error, FileStep::Writing);  // gone: a new file
    }
    if (!link) return 0;
    std::filesystem::path leadsTo;
    if (const int error = fs.realPath(listed, leadsTo)) {
        // A link to nothing, or round in a loop, has no file to write through to.
        if (error == ENOENT || error == ELOOP || error == ENOTDIR) return kPathFileAccess;
        return deviceErrorFor(error, FileStep::Writing);
    }
    std::filesystem::path folder;
    if (const int error = fs.realPath(directory, folder)) return deviceErrorFor(error, FileStep::Writing);
    if (leadsTo.parent_path() != folder || fileNameError(leadsTo.filename().string()) != 0) return kPathFileAccess;
    written = leadsTo;
    return 0;
}

}  // namespace tessaro
