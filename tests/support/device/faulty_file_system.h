/*
 * Lets a test make one chosen file system call fail while the others reach the real disk. Each
 * override first asks hit(), which numbers the call within its kind and returns 0 or the errno set
 * by failAt(). Counts run from construction and are not reset, so a test can do its work once
 * without a fault, read count(), and repeat it on new objects with k from 1 to that count.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "disk/file_system.h"

namespace tessaro::testing {

// The kinds of call a FaultyFileSystem counts and can fail.
enum class Call {
    List,
    Open,
    Stat,
    Read,
    Write,
    SetPermissions,
    Sync,
    Close,
    Rename,
    Unlink,
    SyncDirectory,
    ProbeCreate
};
// Lets a test loop over the kinds, which an enum alone does not allow. A kind left out here would
// be skipped without notice.
inline constexpr Call kAllCalls[] = {Call::List,
                                     Call::Open,
                                     Call::Stat,
                                     Call::Read,
                                     Call::Write,
                                     Call::SetPermissions,
                                     Call::Sync,
                                     Call::Close,
                                     Call::Rename,
                                     Call::Unlink,
                                     Call::SyncDirectory,
                                     Call::ProbeCreate};
inline const char* callName(Call c) {
    // Indexed by the enumerator's value, so the order must follow Call: Sync is 6 and names[6] is
    // "fsync". A new kind needs its name at the same place.
    static const char* names[] = {"list",
                                  "open",
                                  "stat",
                                  "read",
                                  "write",
                                  "chmod",
                                  "fsync",
                                  "close",
                                  "rename",
                                  "unlink",
                                  "fsync of the folder",
                                  "probe"};
    return names[static_cast<int>(c)];
}

// The real file system, counting its calls, failing the k-th call of one kind
// with a chosen errno the way the system would: a failing write writes half
// its bytes first, a failing close still releases the descriptor.
class FaultyFileSystem : public tessaro::PosixFileSystem {
public:
    // k starts at 1 and includes calls already made. The fault strikes once, as a count equals k
    // only once, and a second failAt replaces the first.
    void failAt(Call call, int k, int error) {
        faultCall_ = call;
        faultK_ = k;
        faultErrno_ = error;
    }
    int count(Call call) const {
        // find, because operator[] would insert an entry and cannot be used in a const method; a
        // kind not yet called counts 0.
        auto it = counts_.find(call);
        return it == counts_.end() ? 0 : it->second;
    }
    int total() const {
        int sum = 0;
        for (const auto& [call, n] : counts_) sum += n;
        return sum;
    }

    int listDirectory(const std::filesystem::path& d, std::vector<std::string>& names) override {
        if (const int e = hit(Call::List)) return e;
        return PosixFileSystem::listDirectory(d, names);
    }
    int open(const std::filesystem::path& p, OpenIntent intent, int& fd) override {
        // Fails before the real open, so no descriptor exists and fd keeps the caller's value.
        if (const int e = hit(Call::Open)) return e;
        return PosixFileSystem::open(p, intent, fd);
    }
    int stat(int fd, FileFacts& facts) override {
        if (const int e = hit(Call::Stat)) return e;
        return PosixFileSystem::stat(fd, facts);
    }
    int read(int fd, std::uint64_t offset, std::span<std::uint8_t> into, std::size_t& got) override {
        if (const int e = hit(Call::Read)) return e;
        return PosixFileSystem::read(fd, offset, into, got);
    }
    int write(int fd, std::uint64_t offset, std::span<const std::uint8_t> data) override {
        if (const int e = hit(Call::Write)) {
            // Half is rounded down: 7 bytes leave 3 on disk, 1 byte leaves none. The result of
            // this partial write is dropped, since the caller is to see the chosen errno.
            PosixFileSystem::write(fd, offset, data.first(data.size() / 2));
            return e;
        }
        return PosixFileSystem::write(fd, offset, data);
    }
    int setPermissions(int fd, unsigned permissions) override {
        if (const int e = hit(Call::SetPermissions)) return e;
        return PosixFileSystem::setPermissions(fd, permissions);
    }
    int sync(int fd) override {
        if (const int e = hit(Call::Sync)) return e;
        return PosixFileSystem::sync(fd);
    }
    int close(int fd) override {
        const int e = hit(Call::Close);
        // Runs even when a fault is due, or the descriptor would leak. The injected error then
        // wins over the real result.
        const int real = PosixFileSystem::close(fd);
        return e != 0 ? e : real;
    }
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        // Fails before anything moves, so both names stay as they were.
        if (const int e = hit(Call::Rename)) return e;
        return PosixFileSystem::rename(from, to);
    }
    int unlink(const std::filesystem::path& p) override {
        if (const int e = hit(Call::Unlink)) return e;
        return PosixFileSystem::unlink(p);
    }
    int syncDirectory(const std::filesystem::path& d) override {
        if (const int e = hit(Call::SyncDirectory)) return e;
        return PosixFileSystem::syncDirectory(d);
    }
    int probeCreate(const std::filesystem::path& d) override {
        if (const int e = hit(Call::ProbeCreate)) return e;
        return PosixFileSystem::probeCreate(d);
    }

private:
    int hit(Call call) {
        // A new map entry starts at 0, so the first call is number 1. After failAt(Call::Write, 2,
        // ENOSPC) the writes return 0, ENOSPC, then 0 again from here.
        const int n = ++counts_[call];
        return call == faultCall_ && n == faultK_ ? faultErrno_ : 0;
    }
    std::map<Call, int> counts_;
    Call faultCall_ = Call::List;
    // 0 matches no call, as counts start at 1, so a new object fails nothing although faultCall_
    // names a kind.
    int faultK_ = 0;
    int faultErrno_ = 0;
};

}  // namespace tessaro::testing
