#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tessaro {

// What the file layer opens a file for.
enum class OpenIntent {
    Read,        // an existing file, read only; never blocks on a pipe
    ProbeWrite,  // an existing file, write only, neither created nor emptied:
                 // asks the system whether the file may be written
    CreateNew,   // a new file, read and write, failing when the name exists
};

struct FileFacts {
    std::uint64_t size = 0;
    bool regular = false;
    unsigned permissions = 0;  // the rwx bits of the owner, group and others
};

// The few operating-system calls the file layer makes, so that tests can make
// any one of them fail. Every call returns 0 or the errno of its failure.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The names in the directory, without "." and "..".
    virtual int listDirectory(const std::filesystem::path& directory,
                              std::vector<std::string>& names) = 0;
    virtual int open(const std::filesystem::path& path, OpenIntent intent, int& fd) = 0;
    virtual int stat(int fd, FileFacts& facts) = 0;
    // Reads from offset until into is full or the file ends; got says how far.
    virtual int read(int fd, std::uint64_t offset, std::span<std::uint8_t> into,
                     std::size_t& got) = 0;
    // Writes all of bytes at offset, or fails.
    virtual int write(int fd, std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
    virtual int setPermissions(int fd, unsigned permissions) = 0;
    virtual int sync(int fd) = 0;
    virtual int close(int fd) = 0;
    // Replaces to by from in one step.
    virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual int unlink(const std::filesystem::path& path) = 0;
};

// The real calls of a POSIX system.
class PosixFileSystem : public FileSystem {
public:
    int listDirectory(const std::filesystem::path& directory,
                      std::vector<std::string>& names) override;
    int open(const std::filesystem::path& path, OpenIntent intent, int& fd) override;
    int stat(int fd, FileFacts& facts) override;
    int read(int fd, std::uint64_t offset, std::span<std::uint8_t> into,
             std::size_t& got) override;
    int write(int fd, std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
    int setPermissions(int fd, unsigned permissions) override;
    int sync(int fd) override;
    int close(int fd) override;
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int unlink(const std::filesystem::path& path) override;
};

}  // namespace tessaro
