/*
 * Keeps two maps that together stand in for a disk: names to contents, and open descriptors to
 * names. A path counts only by its last component, so the folder part of what the file layer
 * passes is dropped. open ties a new descriptor to a name, and stat, read and write look the
 * contents up again through file() at each call. A file must therefore keep its name while it is
 * open. Results are 0 or an errno value.
 */
#pragma once

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "disk/file_system.h"

namespace tessaro::fuzz {

// One folder of files held in memory, so that a fuzzer can hand its input to
// the file layer as a file without touching the disk.
class MemoryFileSystem : public FileSystem {
public:
    std::map<std::string, std::vector<std::uint8_t>> files;  // by name, in the one folder

    int listDirectory(const std::filesystem::path&, std::vector<std::string>& names) override {
        for (const auto& [name, bytes] : files) names.push_back(name);
        return 0;
    }
    int open(const std::filesystem::path& path, OpenIntent intent, int& fd) override {
        const std::string name = path.filename().string();
        const bool exists = files.count(name) != 0;
        if (intent == OpenIntent::CreateNew) {
            if (exists) return EEXIST;
            // Indexing the map is what creates the file, with no bytes in it.
            files[name];
        } else if (!exists) {
            return ENOENT;
        }
        // Numbers only go up, so a closed descriptor is not handed out again and a second close of
        // it gives EBADF.
        fd = nextFd_++;
        open_[fd] = name;
        return 0;
    }
    int stat(int fd, FileFacts& facts) override {
        facts = {static_cast<std::uint64_t>(file(fd).size()), true, 0644};
        return 0;
    }
    int read(int fd, std::uint64_t offset, std::span<std::uint8_t> into, std::size_t& got) override {
        const std::vector<std::uint8_t>& bytes = file(fd);
        got = 0;
        // A read at or past the end succeeds with got at 0, and one that crosses it is short: 5
        // bytes, offset 3, room for 4 gives got = 2.
        while (got < into.size() && offset + got < bytes.size()) {
            into[got] = bytes[static_cast<std::size_t>(offset + got)];
            ++got;
        }
        return 0;
    }
    int write(int fd, std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        std::vector<std::uint8_t>& f = file(fd);
        // Grows but never shrinks; a gap is filled with zeros, so 3 bytes written at offset 4 of a
        // 2-byte file make it 7 long.
        if (f.size() < offset + bytes.size()) f.resize(static_cast<std::size_t>(offset + bytes.size()));
        std::copy(bytes.begin(), bytes.end(), f.begin() + static_cast<long>(offset));
        return 0;
    }
    int setPermissions(int, unsigned) override { return 0; }
    int sync(int) override { return 0; }
    int close(int fd) override { return open_.erase(fd) ? 0 : EBADF; }
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        auto it = files.find(from.filename().string());
        if (it == files.end()) return ENOENT;
        files[to.filename().string()] = std::move(it->second);
        files.erase(from.filename().string());
        return 0;
    }
    int unlink(const std::filesystem::path& path) override {
        return files.erase(path.filename().string()) ? 0 : ENOENT;
    }
    int syncDirectory(const std::filesystem::path&) override { return 0; }
    int probeCreate(const std::filesystem::path&) override { return 0; }
    ProcessName self() override { return {1, "memory"}; }
    bool processRunning(long pid) override { return pid == 1; }

    std::size_t openCount() const { return open_.size(); }

private:
    // at() throws std::out_of_range for a descriptor that is not open or a name that is gone.
    std::vector<std::uint8_t>& file(int fd) { return files.at(open_.at(fd)); }

    std::map<int, std::string> open_;
    int nextFd_ = 3;
};

}  // namespace tessaro::fuzz
