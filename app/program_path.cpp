/*
 * Turns a path into the text of a program, or throws ProgramPathError with the quoted path and a
 * reason. The file is opened once, and the type check, size check and reading all use that
 * descriptor, so a name that changes in between cannot mix two files. The bytes go to
 * programFromBytes, whose refusal becomes the same kind of error.
 */
#include "app/program_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "device/ascii.h"
#include "editor/program_for_run.h"
#include "files/program_file_scan.h"

namespace tessaro {

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 16;
// Paths are quoted longer than names: the file name is at their end.
constexpr std::size_t kShownPathChars = 200;

// Closes the descriptor on each way out, since refuse() leaves by throwing. A copy would close the
// same number twice, so copying is deleted.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

[[noreturn]] void refuse(const std::string& path, const std::string& why) {
    throw ProgramPathError(quotedForMessage(path, kShownPathChars) + ": " + why);
}

// The bytes of the file, one past the limit at most, so that a file too
// large (or one that grows) is seen without reading on.
std::vector<std::uint8_t> readUpToLimit(int fd, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    while (bytes.size() <= kLargestProgramFile) {
        const std::size_t before = bytes.size();
        // The last round is cut to end one byte past the limit: with the limit less 10 bytes held,
        // room is 11 instead of kChunk.
        const std::size_t room = std::min<std::size_t>(kChunk, kLargestProgramFile + 1 - before);
        bytes.resize(before + room);
        const ssize_t got = ::read(fd, bytes.data() + before, room);
        // A signal came before any data: the room just added is taken off, or its zero bytes would
        // count as file contents.
        if (got < 0 && errno == EINTR) {
            bytes.resize(before);
            continue;
        }
        if (got < 0) refuse(path, std::string("cannot be read (") + std::strerror(errno) + ")");
        bytes.resize(before + static_cast<std::size_t>(got));
        if (got == 0) break;
    }
    return bytes;
}

}  // namespace

std::string readProgramPath(const std::string& path) {
    // Not blocking, so that a pipe's name is refused instead of waited on.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        // Kept at once, because building the message may change errno.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) refuse(path, "no such file");
        refuse(path, std::string("cannot be read (") + std::strerror(error) + ")");
    }
    struct stat facts {};
    if (::fstat(fd.get(), &facts) != 0) refuse(path, std::string("cannot be read (") + std::strerror(errno) + ")");
    if (S_ISDIR(facts.st_mode)) refuse(path, "is a folder, not a program file");
    if (!S_ISREG(facts.st_mode)) refuse(path, "is not a regular file");
    // This spares reading a file known to be too large; one that grows afterwards is still bounded
    // by readUpToLimit.
    if (static_cast<std::uint64_t>(facts.st_size) > kLargestProgramFile)
        refuse(path, "is larger than the 4 MB the editor reads");
    const ProgramForRun program = programFromBytes(readUpToLimit(fd.get(), path));
    // refuse() never returns, so no case runs into the next.
    switch (program.refusal) {
    case ProgramRefusal::Missing: refuse(path, "no such file");
    case ProgramRefusal::NotText: refuse(path, "is not a program text (a tokenised file, or not text at all)");
    case ProgramRefusal::TooLarge: refuse(path, "is larger than the 4 MB the editor reads");
    case ProgramRefusal::None: break;
    }
    return program.text;
}

}  // namespace tessaro
