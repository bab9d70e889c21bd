#pragma once

#include <filesystem>

#include "disk/file_system.h"

namespace tessaro {

// The calls of another file system for a shape folder that need not exist
// until something is saved in it: while it is missing it lists as empty
// (so loading finds no file rather than a missing folder), and the first
// write into it (the save's check that new files may be made, or the new
// file itself) makes it, and any missing folder above it, with the usual
// permissions (0777 less the umask). Made, it is an ordinary folder; one
// removed later is made again by the next save.
class FolderOnDemand final : public FileSystem {
public:
    FolderOnDemand(std::filesystem::path folder, FileSystem& inner);

    const std::filesystem::path& folder() const { return folder_; }

    int listDirectory(const std::filesystem::path& directory, std::vector<std::string>& names) override;
    int open(const std::filesystem::path& path, OpenIntent intent, int& fd) override;
    int stat(int fd, FileFacts& facts) override { return inner_.stat(fd, facts); }
    int read(int fd, std::uint64_t offset, std::span<std::uint8_t> into, std::size_t& got) override {
        return inner_.read(fd, offset, into, got);
    }
    int write(int fd, std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        return inner_.write(fd, offset, bytes);
    }
    int setPermissions(int fd, unsigned permissions) override { return inner_.setPermissions(fd, permissions); }
    int sync(int fd) override { return inner_.sync(fd); }
    int close(int fd) override { return inner_.close(fd); }
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return inner_.rename(from, to);
    }
    int unlink(const std::filesystem::path& path) override { return inner_.unlink(path); }
    int syncDirectory(const std::filesystem::path& directory) override { return inner_.syncDirectory(directory); }
    int probeCreate(const std::filesystem::path& directory) override;
    int isSymbolicLink(const std::filesystem::path& path, bool& link) override {
        return inner_.isSymbolicLink(path, link);
    }
    int realPath(const std::filesystem::path& path, std::filesystem::path& real) override {
        return inner_.realPath(path, real);
    }
    ProcessName self() override { return inner_.self(); }
    bool processRunning(long pid) override { return inner_.processRunning(pid); }

private:
    bool isFolder(const std::filesystem::path& directory) const { return directory == folder_; }
    // Makes the folder when it is missing; 0 or the errno of the failure.
    int makeFolder();

    std::filesystem::path folder_;
    FileSystem& inner_;
};

}  // namespace tessaro
