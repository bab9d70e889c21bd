#include "disk/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace tessaro {

namespace {

// Subtracts instead of adding, so the sum cannot wrap: with offset at limit - 1 and length 2, the
// test 2 <= 1 fails.
bool fitsOffset(std::uint64_t offset, std::size_t length) {
    constexpr auto limit = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
    return offset <= limit && length <= limit - offset;
}

// The system reads a path only up to a NUL byte, so a path with one would
// name another file than the caller's: every call refuses it (EINVAL).
bool holdsNul(const std::filesystem::path& path) {
    return path.native().find('\0') != std::string::npos;
}

}  // namespace

int PosixFileSystem::listDirectory(const std::filesystem::path& directory, std::vector<std::string>& names) {
    names.clear();
    if (holdsNul(directory)) return EINVAL;
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return errno;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) break;
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        names.emplace_back(entry->d_name);
    }
    const int failure = errno;
    ::closedir(dir);
    return failure;
}

int PosixFileSystem::open(const std::filesystem::path& path, OpenIntent intent, int& fd) {
    if (holdsNul(path)) return EINVAL;
    int flags = O_CLOEXEC | O_NOCTTY;
    switch (intent) {
    case OpenIntent::Read: flags |= O_RDONLY | O_NONBLOCK; break;
    case OpenIntent::ProbeWrite: flags |= O_WRONLY | O_NONBLOCK; break;
    case OpenIntent::CreateNew: flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW; break;
    case OpenIntent::ReadOwn: flags |= O_RDONLY | O_NONBLOCK | O_NOFOLLOW; break;
    case OpenIntent::LockOwn: flags |= O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW; break;
    }
    // A lock file is the user's alone: no one else may take its lock.
    const mode_t mode = intent == OpenIntent::LockOwn ? 0600 : 0666;
    fd = uninterrupted([&] { return ::open(path.c_str(), flags, mode); });
    return fd < 0 ? errno : 0;
}

int PosixFileSystem::stat(int fd, FileFacts& facts) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    facts.size = st.st_size < 0 ? 0 : static_cast<std::uint64_t>(st.st_size);
    facts.regular = S_ISREG(st.st_mode);
    facts.permissions = static_cast<unsigned>(st.st_mode & 07777);
    return 0;
}

int PosixFileSystem::read(int fd, std::uint64_t offset, std::span<std::uint8_t> into, std::size_t& got) {
    got = 0;
    if (!fitsOffset(offset, into.size())) return EINVAL;
    while (got < into.size()) {
        const ssize_t n = uninterrupted(
            [&] { return ::pread(fd, into.data() + got, into.size() - got, static_cast<off_t>(offset + got)); });
        if (n < 0) return errno;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return 0;
}

int PosixFileSystem::write(int fd, std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    if (!fitsOffset(offset, bytes.size())) return EFBIG;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = uninterrupted(
            [&] { return ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done)); });
        if (n < 0) return errno;
        // A write that takes nothing and reports no error has found no room.
        if (n == 0) return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int PosixFileSystem::setPermissions(int fd, unsigned permissions) {
    return ::fchmod(fd, static_cast<mode_t>(permissions)) == 0 ? 0 : errno;
}

namespace {

int syncDescriptor(int fd) {
    return uninterrupted([&] { return ::fsync(fd); }) == 0 ? 0 : errno;
}

}  // namespace

int PosixFileSystem::sync(int fd) {
    return syncDescriptor(fd);
}

int PosixFileSystem::close(int fd) {
    // On Linux the descriptor is released even when close is interrupted, and
    // the data were synced before, so an interruption loses nothing.
    if (::close(fd) == 0 || errno == EINTR) return 0;
    return errno;
}

int PosixFileSystem::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (holdsNul(from) || holdsNul(to)) return EINVAL;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int PosixFileSystem::unlink(const std::filesystem::path& path) {
    if (holdsNul(path)) return EINVAL;
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int PosixFileSystem::syncDirectory(const std::filesystem::path& directory) {
    if (holdsNul(directory)) return EINVAL;
    const int fd = uninterrupted([&] { return ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) return errno;
    // Not through sync(): a test that fails the k-th sync of a file must not
    // count the folder's.
    const int error = syncDescriptor(fd);
    ::close(fd);
    return error;
}

int PosixFileSystem::probeCreate(const std::filesystem::path& directory) {
    if (holdsNul(directory)) return EINVAL;
    return ::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

int FileSystem::isSymbolicLink(const std::filesystem::path&, bool& link) {
    link = false;
    return 0;
}

int FileSystem::realPath(const std::filesystem::path& path, std::filesystem::path& real) {
    real = path.lexically_normal();
    return 0;
}

int PosixFileSystem::isSymbolicLink(const std::filesystem::path& path, bool& link) {
    if (holdsNul(path)) return EINVAL;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno;
    link = S_ISLNK(st.st_mode);
    return 0;
}

int PosixFileSystem::realPath(const std::filesystem::path& path, std::filesystem::path& real) {
    if (holdsNul(path)) return EINVAL;
    char* const resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return errno;
    real = resolved;
    std::free(resolved);
    return 0;
}

int FileSystem::tryLock(int) {
    return 0;
}

int FileSystem::isFileAt(int, const std::filesystem::path&, bool& same) {
    same = true;
    return 0;
}

int PosixFileSystem::tryLock(int fd) {
    // flock, not fcntl: its lock belongs to the open file, so that one
    // process can hold it and see it held through another open of the file,
    // and closing some other descriptor of the file does not drop it.
    if (uninterrupted([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) == 0) return 0;
    return errno == EAGAIN ? EWOULDBLOCK : errno;
}

int PosixFileSystem::isFileAt(int fd, const std::filesystem::path& path, bool& same) {
    same = false;
    if (holdsNul(path)) return EINVAL;
    struct stat open {
    }, named{};
    if (::fstat(fd, &open) != 0) return errno;
    if (::lstat(path.c_str(), &named) != 0) return errno == ENOENT ? 0 : errno;
    same = open.st_dev == named.st_dev && open.st_ino == named.st_ino;
    return 0;
}

ProcessName PosixFileSystem::self() {
    if (!self_) {
        // The spare zero byte keeps the name terminated even when gethostname fills all it was
        // given. On failure the host is an empty string.
        char host[HOST_NAME_MAX + 1] = {};
        if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
        self_ = ProcessName{static_cast<long>(::getpid()), host};
    }
    return *self_;
}

bool PosixFileSystem::processRunning(long pid) {
    // 0 and negative ids name groups of processes, not one.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return true;
    // Signal 0 delivers nothing and only checks the target. EPERM means the process exists under
    // another user, so ESRCH alone counts as not running.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

}  // namespace tessaro
