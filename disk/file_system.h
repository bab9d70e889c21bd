#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tessaro {

// A system call interrupted by a signal is made again, but not for ever: a
// signal that keeps arriving must not hold the editor inside one call.
inline constexpr int kMostInterruptions = 1000;

// Makes the call until it is not interrupted (EINTR) or the interruptions
// run out; its result, with errno as the call left it.
template <typename Call>
auto uninterrupted(Call call) {
    for (int interrupted = 0;; ++interrupted) {
        const auto result = call();
        if (result >= 0 || errno != EINTR || interrupted == kMostInterruptions) return result;
    }
}

// What the file layer opens a file for.
enum class OpenIntent {
    Read,        // an existing file, read only; never blocks on a pipe
    ProbeWrite,  // an existing file, write only, neither created nor emptied:
                 // asks the system whether the file may be written
    CreateNew,   // a new file, read and write, failing when the name exists
    ReadOwn,     // an existing file of the editor's own, read only, never
                 // through a symbolic link (ELOOP then)
    LockOwn,     // a lock file of the editor's own, read and write, made
                 // when missing, never through a symbolic link
};

// This process as the names of its temporary files carry it, so that a file
// left by a process that has ended can be told from one still being written,
// also by editors on other machines that share the folder.
struct ProcessName {
    long pid = 0;
    std::string host;
};

struct FileFacts {
    std::uint64_t size = 0;
    bool regular = false;
    unsigned permissions = 0;  // the rwx bits of the owner, group and others
};

// The few operating-system calls the file layer makes, so that tests can make
// any one of them fail. Every call returns 0 or the errno of its failure.
// The two calls about links have the answers of a file system without links
// (no name is a link, a path is its own real path), for one kept in memory.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The names in the directory, without "." and "..".
    virtual int listDirectory(const std::filesystem::path& directory, std::vector<std::string>& names) = 0;
    virtual int open(const std::filesystem::path& path, OpenIntent intent, int& fd) = 0;
    virtual int stat(int fd, FileFacts& facts) = 0;
    // Reads from offset until into is full or the file ends; got says how far.
    virtual int read(int fd, std::uint64_t offset, std::span<std::uint8_t> into, std::size_t& got) = 0;
    // Writes all of bytes at offset, or fails.
    virtual int write(int fd, std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
    virtual int setPermissions(int fd, unsigned permissions) = 0;
    virtual int sync(int fd) = 0;
    virtual int close(int fd) = 0;
    // Replaces to by from in one step.
    virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual int unlink(const std::filesystem::path& path) = 0;
    // Makes the renames in the directory last through a power cut.
    virtual int syncDirectory(const std::filesystem::path& directory) = 0;
    // Asks the system whether new files may be made in the directory,
    // without making one.
    virtual int probeCreate(const std::filesystem::path& directory) = 0;

    // Whether path itself is a symbolic link, not what it leads to; ENOENT
    // when nothing is there.
    virtual int isSymbolicLink(const std::filesystem::path& path, bool& link);
    // The absolute path of what path names, with every link, "." and ".."
    // resolved; ENOENT when it names nothing (a link to nothing, say).
    virtual int realPath(const std::filesystem::path& path, std::filesystem::path& real);

    // Takes a lock on the open file without waiting: 0, or EWOULDBLOCK while
    // another open file of it holds one. The system lets go of it when the
    // file is closed or the process ends, however it ends, so that a lock
    // held tells a running process from an ended one whatever became of its
    // id. A file system kept in memory grants every lock.
    virtual int tryLock(int fd);
    // Whether the open file is still the one at path: false once the name
    // was removed or given to another file.
    virtual int isFileAt(int fd, const std::filesystem::path& path, bool& same);

    virtual ProcessName self() = 0;
    // False only when the system says that no process of this host has that id.
    virtual bool processRunning(long pid) = 0;
};

// The real calls of a POSIX system. A path with a NUL byte is refused
// (EINVAL), and a call interrupted by signals a thousand times in a row
// fails with EINTR.
class PosixFileSystem : public FileSystem {
public:
    int listDirectory(const std::filesystem::path& directory, std::vector<std::string>& names) override;
    int open(const std::filesystem::path& path, OpenIntent intent, int& fd) override;
    int stat(int fd, FileFacts& facts) override;
    int read(int fd, std::uint64_t offset, std::span<std::uint8_t> into, std::size_t& got) override;
    int write(int fd, std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
    int setPermissions(int fd, unsigned permissions) override;
    int sync(int fd) override;
    int close(int fd) override;
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int unlink(const std::filesystem::path& path) override;
    int syncDirectory(const std::filesystem::path& directory) override;
    int probeCreate(const std::filesystem::path& directory) override;
    int isSymbolicLink(const std::filesystem::path& path, bool& link) override;
    int realPath(const std::filesystem::path& path, std::filesystem::path& real) override;
    int tryLock(int fd) override;
    int isFileAt(int fd, const std::filesystem::path& path, bool& same) override;
    // Asked of the system once: the editor's process keeps its id and host.
    ProcessName self() override;
    bool processRunning(long pid) override;

private:
    std::optional<ProcessName> self_;
};

}  // namespace tessaro
