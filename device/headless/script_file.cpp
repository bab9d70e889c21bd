#include "device/headless/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string_view>

#include "device/ascii.h"

namespace tessaro {

namespace {

constexpr std::size_t kReadChunk = std::size_t{1} << 16;
// Paths are quoted longer than tokens: the file name is at their end.
constexpr std::size_t kShownPathChars = 200;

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

// Appends what readSome gives, up to one byte past the limit so that a script
// too large is seen without reading on. readSome(buffer, size) returns the
// bytes read, 0 at the end, -1 on an error with errno set. Returns 0, or the
// error number of a failed read.
template <class ReadSome>
int readUpToLimit(ReadSome&& readSome, std::string& text) {
    while (text.size() <= kMaxKeyScriptBytes) {
        const std::size_t before = text.size();
        const std::size_t room = std::min(kReadChunk, kMaxKeyScriptBytes + 1 - before);
        text.resize(before + room);
        const long got = readSome(text.data() + before, room);
        if (got < 0 && errno == EINTR) {
            text.resize(before);
            continue;
        }
        const int error = errno;
        text.resize(before + static_cast<std::size_t>(std::max(got, 0L)));
        if (got < 0) return error;
        if (got == 0) return 0;
    }
    return 0;
}

int readDescriptor(int fd, std::string& text) {
    return readUpToLimit([fd](char* buffer, std::size_t size) { return static_cast<long>(::read(fd, buffer, size)); },
                         text);
}

int readStream(std::istream& in, std::string& text) {
    return readUpToLimit(
        [&in](char* buffer, std::size_t size) -> long {
            in.read(buffer, static_cast<std::streamsize>(size));
            if (in.bad()) {
                errno = EIO;
                return -1;
            }
            return static_cast<long>(in.gcount());
        },
        text);
}

[[noreturn]] void refuse(const std::string& what) {
    throw KeyScriptError(what);
}

std::string tooLarge(const std::string& label) {
    return label + " is larger than " + std::to_string(kMaxKeyScriptBytes >> 20) +
           " MiB, the most a key script may hold";
}

// What fd is open on must be something a script can be read from. The text
// is given its room at once: growing it by doubling would hold the old and
// the new copy together.
void checkReadable(int fd, const std::string& label, std::string& text) {
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    if (known && S_ISDIR(info.st_mode)) refuse(label + " is a directory, not a key script");
    if (known && S_ISREG(info.st_mode)) {
        if (static_cast<std::uintmax_t>(info.st_size) > kMaxKeyScriptBytes) refuse(tooLarge(label));
        text.reserve(static_cast<std::size_t>(info.st_size) + 1);
    } else {
        // A pipe or a device: only the pages written are used.
        text.reserve(kMaxKeyScriptBytes + 1);
    }
}

// Many editors begin a UTF-8 text with a byte-order mark; it is no key, and
// the script's first line and column start after it.
std::string withoutByteOrderMark(std::string text) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (text.starts_with(kMark)) text.erase(0, kMark.size());
    return text;
}

std::string readScriptText(const std::string& path, std::istream& standardInput, const std::string& label) {
    std::string text;
    const std::string readFailure = "cannot read " + (path == "-" ? label : "the key script " + label) + ": ";
    int error = 0;
    if (path != "-") {
        const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd.get() < 0) refuse(readFailure + std::strerror(errno));
        checkReadable(fd.get(), label, text);
        error = readDescriptor(fd.get(), text);
    } else if (&standardInput == &std::cin) {
        // std::cin shows a failed read (a directory, an I/O error) as a plain
        // end of input; its descriptor tells them apart.
        checkReadable(STDIN_FILENO, label, text);
        error = readDescriptor(STDIN_FILENO, text);
    } else {
        text.reserve(kMaxKeyScriptBytes + 1);
        error = readStream(standardInput, text);
    }
    if (error != 0) refuse(readFailure + std::strerror(error));
    if (text.size() > kMaxKeyScriptBytes) refuse(tooLarge(label));
    return text;
}

}  // namespace

KeyScript loadKeyScript(const std::string& path, std::istream& standardInput) {
    const std::string label = path == "-" ? "standard input" : quotedForMessage(path, kShownPathChars);
    const std::string text = withoutByteOrderMark(readScriptText(path, standardInput, label));
    try {
        return parseKeyScript(text);
    } catch (const KeyScriptError& fault) {
        throw KeyScriptError(label, fault);
    }
}

}  // namespace tessaro
