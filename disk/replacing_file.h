#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "disk/file_system.h"

namespace tessaro {

// The one way a file is replaced: its new content is written to a hidden
// temporary file beside it, synced, and renamed over it, and the folder is
// synced after the rename; until then the old file stays whole, and on every
// way out that does not publish, the temporary file is removed. The file
// channel, the picture export and the headless snapshots all write so.
//
// Each call returns 0 or the errno of the system call that failed.
class ReplacingFile {
public:
    ReplacingFile() = default;
    ReplacingFile(ReplacingFile&& other) noexcept;
    ReplacingFile& operator=(ReplacingFile&& other) noexcept;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile() { discard(); }

    // Makes the temporary file for target, under a name no other writer uses
    // (a name taken passes to the next count), with the permission bits given
    // or the system's default for a new file. EEXIST when ten thousand names
    // in a row are taken.
    int create(FileSystem& fs, std::filesystem::path target, std::optional<unsigned> permissions = {});
    // A temporary file is there (made and neither published nor removed).
    bool exists() const { return fs_ != nullptr; }
    bool isOpen() const { return fd_.has_value(); }
    int fd() const { return *fd_; }
    const std::filesystem::path& target() const { return target_; }

    // Writes all of bytes at offset.
    int write(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    // Syncs and closes the temporary file, which keeps its name; the
    // descriptor is released even when the close fails.
    int finish();
    // Finishes the file if it is still open and renames it over the target.
    // With syncFolder the folder is synced then, and a failure of that sync
    // goes unreported: the file is whole and in place by then, and a caller
    // told otherwise would write it again. After a publish nothing of it is
    // removed.
    int publish(bool syncFolder = true);
    // Removes the temporary file, if there is one.
    void discard() noexcept;

private:
    FileSystem* fs_ = nullptr;
    std::filesystem::path target_;
    std::filesystem::path temp_;
    std::optional<int> fd_;
};

// The folder a path lies in, "." for a bare name.
std::filesystem::path folderOf(const std::filesystem::path& path);

// Writes bytes as the whole new content of target through a ReplacingFile:
// the old file, if any, stays whole on every failure, and no temporary file
// is left. 0 or the errno of the call that failed.
int replaceFile(FileSystem& fs, const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                std::optional<unsigned> permissions = {});

// A file named by the user (a snapshot, an exported picture) written whole
// through replaceFile. Only a regular file is written: a new one, or one that
// exists, which is replaced; a symbolic link to a regular file has that file
// replaced and stays a link. Anything else at path (a directory, a device, a
// pipe, a link to nothing or to no regular file) is refused and left as it
// is. Nothing when written, else why not, in words.
std::optional<std::string> replaceNamedFile(FileSystem& fs, const std::filesystem::path& path,
                                            std::span<const std::uint8_t> bytes);

}  // namespace tessaro
