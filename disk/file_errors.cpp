/*
 * Translates the errno of a failed system call into an error number of the file channel, through a
 * table searched by errno and then by the step that failed.
 */
#include "disk/file_errors.h"

#include <array>
#include <cerrno>

#include "disk/error_numbers.h"

namespace tessaro {

namespace {

struct ErrnoMeaning {
    int error;
    int listing;
    int reading;
    int writing;
};

// The step matters most for EACCES, which is 75 when listing or reading but 70 when writing, and
// for ENOENT, which is 53 when reading but 76 otherwise. Keep the array size equal to the rows: a
// larger one adds zero-filled rows that would match errno 0.
constexpr std::array<ErrnoMeaning, 17> kMeanings{{
    {ENOSPC, kDiskFull, kDiskFull, kDiskFull},
    {EDQUOT, kDiskFull, kDiskFull, kDiskFull},
    {EFBIG, kDiskFull, kDiskFull, kDiskFull},  // over the size limit of the file
    {ENAMETOOLONG, kBadFileName, kBadFileName, kBadFileName},
    {EINVAL, kBadFileName, kBadFileName, kBadFileName},
    {EACCES, kPathFileAccess, kPathFileAccess, kWriteProtected},
    {EPERM, kPathFileAccess, kPathFileAccess, kWriteProtected},
    {EROFS, kWriteProtected, kWriteProtected, kWriteProtected},
    {EISDIR, kPathFileAccess, kPathFileAccess, kPathFileAccess},
    {ENXIO, kPathFileAccess, kPathFileAccess, kPathFileAccess},  // a pipe without reader, a device
    {ENODEV, kPathFileAccess, kPathFileAccess, kPathFileAccess},
    {ELOOP, kPathNotFound, kPathFileAccess, kPathFileAccess},
    {ENOENT, kPathNotFound, kFileNotFound, kPathNotFound},  // a new file needs only its folder
    {ENOTDIR, kPathNotFound, kPathNotFound, kPathNotFound},
    {ENOMEM, kOutOfMemory, kOutOfMemory, kOutOfMemory},
    {EMFILE, kTooManyFiles, kTooManyFiles, kTooManyFiles},
    {ENFILE, kTooManyFiles, kTooManyFiles, kTooManyFiles},
}};

}  // namespace

// The first row with the errno wins, so a second row for the same errno would have no effect.
int deviceErrorFor(int error, FileStep step) {
    for (const ErrnoMeaning& m : kMeanings) {
        if (m.error != error) continue;
        switch (step) {
        case FileStep::Listing: return m.listing;
        case FileStep::Reading: return m.reading;
        case FileStep::Writing: return m.writing;
        }
    }
    // An errno without a row, such as EIO, ends here, and so does 0, so call this only after a
    // real failure.
    return kDiskNotReady;
}

}  // namespace tessaro
