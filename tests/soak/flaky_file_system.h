#pragma once

#include <cerrno>
#include <cstdint>

#include "disk/file_system.h"
#include "tests/soak/random.h"

namespace tessaro::soak {

// The real file system with failures sprinkled in from a seed, as a full,
// write-protected or failing disk gives them: a failing write writes half its
// bytes first, a failing close still releases the descriptor. Removing a
// file always works, so that what the file layer cleans up is gone.
class FlakyFileSystem : public PosixFileSystem {
public:
    FlakyFileSystem(std::uint64_t seed, int percent) : r_(seed), percent_(percent) {}

    long failures() const { return failures_; }

    int listDirectory(const std::filesystem::path& d, std::vector<std::string>& names) override {
        if (const int e = fault()) return e;
        return PosixFileSystem::listDirectory(d, names);
    }
    int open(const std::filesystem::path& p, OpenIntent intent, int& fd) override {
        if (const int e = fault()) return e;
        return PosixFileSystem::open(p, intent, fd);
    }
    int read(int fd, std::uint64_t offset, std::span<std::uint8_t> into, std::size_t& got) override {
        if (const int e = fault()) return e;
        return PosixFileSystem::read(fd, offset, into, got);
    }
    int write(int fd, std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        if (const int e = fault()) {
            PosixFileSystem::write(fd, offset, bytes.first(bytes.size() / 2));
            return e;
        }
        return PosixFileSystem::write(fd, offset, bytes);
    }
    int sync(int fd) override {
        if (const int e = fault()) return e;
        return PosixFileSystem::sync(fd);
    }
    int close(int fd) override {
        const int e = fault();
        const int real = PosixFileSystem::close(fd);
        return e != 0 ? e : real;
    }
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (const int e = fault()) return e;
        return PosixFileSystem::rename(from, to);
    }

private:
    int fault() {
        if (percent_ <= 0 || !r_.chance(percent_)) return 0;
        ++failures_;
        static constexpr int kErrors[] = {ENOSPC, EDQUOT, EACCES, EROFS, EIO};
        return kErrors[r_.below(5)];
    }

    Random r_;
    int percent_;
    long failures_ = 0;
};

}  // namespace tessaro::soak
