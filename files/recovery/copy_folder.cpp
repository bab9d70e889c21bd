#include "files/recovery/copy_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <variant>

#include "disk/file_system.h"
#include "disk/replacing_file.h"
#include "disk/temp_names.h"

namespace tessaro {

namespace {

constexpr std::string_view kCopySuffix = ".copy";
constexpr std::string_view kRefusedSuffix = ".refused";
constexpr std::string_view kLockSuffix = ".lock";

bool absolute(const char* path) {
    return path && path[0] == '/';
}

// The whole of a file of at most most bytes; nothing when it is larger or
// cannot be read, with the errno in error (EFBIG for too large).
std::optional<std::vector<std::uint8_t>> readWhole(FileSystem& fs, const std::filesystem::path& path, std::size_t most,
                                                   int& error, bool& regular) {
    int fd = -1;
    regular = true;
    if ((error = fs.open(path, OpenIntent::ReadOwn, fd)) != 0) return std::nullopt;
    FileFacts facts;
    std::vector<std::uint8_t> bytes;
    if ((error = fs.stat(fd, facts)) == 0) {
        regular = facts.regular;
        if (!regular) {
            error = EINVAL;
        } else if (facts.size > most) {
            error = EFBIG;
        } else {
            bytes.resize(static_cast<std::size_t>(facts.size));
            std::size_t got = 0;
            error = fs.read(fd, 0, bytes, got);
            if (error == 0 && got != bytes.size()) bytes.resize(got);
        }
    }
    fs.close(fd);
    if (error != 0) return std::nullopt;
    return bytes;
}

}  // namespace

std::filesystem::path defaultRecoveryFolder(const char* xdgStateHome, const char* home) {
    // A relative $XDG_STATE_HOME is to be ignored, as the base directory rules say.
    if (absolute(xdgStateHome)) return std::filesystem::path(xdgStateHome) / "tessaro";
    if (absolute(home)) return std::filesystem::path(home) / ".local" / "state" / "tessaro";
    return std::filesystem::path();
}

std::string shapeFolderKey(const std::filesystem::path& shapeFolder) {
    std::error_code ignored;
    std::filesystem::path absoluteFolder =
        std::filesystem::weakly_canonical(std::filesystem::absolute(shapeFolder), ignored);
    if (absoluteFolder.empty()) absoluteFolder = std::filesystem::absolute(shapeFolder, ignored);
    // FNV-1a, 64 bits: stable between runs and builds, unlike std::hash.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : absoluteFolder.string()) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(h));
    return digits;
}

RecoveryFolder::RecoveryFolder(std::filesystem::path folder, const std::filesystem::path& shapeFolder, FileSystem& fs)
    : folder_(std::move(folder)), key_(shapeFolderKey(shapeFolder)), fs_(fs) {
    own_ = folder_ / (key_ + "." + writerTag(fs_.self()) + std::string(kCopySuffix));
}

RecoveryFolder::~RecoveryFolder() {
    if (lockFd_ < 0) return;
    // Removed while still held, so that no editor taking the name meanwhile
    // finds it free and then loses it.
    bool same = false;
    if (fs_.isFileAt(lockFd_, lockOf(own_), same) == 0 && same) fs_.unlink(lockOf(own_));
    fs_.close(lockFd_);
}

std::filesystem::path RecoveryFolder::lockOf(const std::filesystem::path& copy) {
    std::string name = copy.filename().string();
    if (name.ends_with(kCopySuffix)) name.resize(name.size() - kCopySuffix.size());
    return copy.parent_path() / (name + std::string(kLockSuffix));
}

int RecoveryFolder::holdLock() {
    const std::filesystem::path lock = lockOf(own_);
    bool same = false;
    if (lockFd_ >= 0) {
        if (fs_.isFileAt(lockFd_, lock, same) == 0 && same) return 0;
        // The file was removed from under the lock (the folder emptied by
        // hand): a lock on it no longer says anything to other editors.
        fs_.close(lockFd_);
        lockFd_ = -1;
    }
    int error = 0;
    // Another editor that found the name free may remove the file between
    // this editor's open and its lock: the lock is then taken again on the
    // file the name holds now.
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = -1;
        if ((error = fs_.open(lock, OpenIntent::LockOwn, fd)) != 0) return error;
        error = fs_.tryLock(fd);
        if (error == 0) error = fs_.isFileAt(fd, lock, same);
        if (error == 0 && same) {
            lockFd_ = fd;
            return 0;
        }
        fs_.close(fd);
        if (error != 0 && error != EWOULDBLOCK) return error;
    }
    return error != 0 ? error : EWOULDBLOCK;
}

bool RecoveryFolder::lockHeld(const std::filesystem::path& copy) {
    int fd = -1;
    // No lock file, or one that cannot be opened (a link, which is never
    // followed): no editor holds it.
    if (fs_.open(lockOf(copy), OpenIntent::ReadOwn, fd) != 0) return false;
    const bool held = fs_.tryLock(fd) == EWOULDBLOCK;
    fs_.close(fd);
    return held;
}

void RecoveryFolder::removeFreeLock(const std::filesystem::path& copy) {
    const std::filesystem::path lock = lockOf(copy);
    int fd = -1;
    if (fs_.open(lock, OpenIntent::ReadOwn, fd) != 0) {
        // A link or anything else this editor cannot lock goes as the copy
        // went; a lock file that is gone is left so.
        bool link = false;
        if (fs_.isSymbolicLink(lock, link) == 0 && link) fs_.unlink(lock);
        return;
    }
    bool same = false;
    // Removed while this editor holds the lock, so that an editor that takes
    // it meanwhile finds the name gone and takes a new file.
    if (fs_.tryLock(fd) == 0 && fs_.isFileAt(fd, lock, same) == 0 && same) fs_.unlink(lock);
    fs_.close(fd);
}

int RecoveryFolder::keep(const RecoveryCopy& copy) {
    // Not the current folder: the copy would land among the user's shapes.
    if (folder_.empty()) return ENOENT;
    const std::vector<std::uint8_t> bytes = encodeRecoveryCopy(copy);
    int error = holdLock();
    if (error == ENOENT) {
        // The first copy of all: the folder is made, once.
        std::error_code made;
        std::filesystem::create_directories(folder_, made);
        if (made) return made.value();
        error = holdLock();
    }
    if (error != 0) return error;
    return replaceFile(fs_, own_, bytes, 0600u);
}

void RecoveryFolder::forget() {
    if (!folder_.empty()) fs_.unlink(own_);
}

void RecoveryFolder::setAside(const std::filesystem::path& path, const std::string& why,
                              std::vector<std::string>& lines) {
    std::filesystem::path aside = path;
    aside += std::string(kRefusedSuffix);
    // The rename moves a link or a folder itself, never what it names.
    const int error = fs_.rename(path, aside);
    lines.push_back("The recovery copy " + path.string() + " " + why +
                    (error == 0 ? "; it was set aside as " + aside.filename().string() + "."
                                : "; it could not be set aside (" + std::generic_category().message(error) + ")."));
}

std::optional<RecoveryCopy> RecoveryFolder::readCopy(const std::filesystem::path& path,
                                                     std::vector<std::string>& lines) {
    std::error_code ignored;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, ignored);
    if (std::filesystem::is_symlink(status)) {
        setAside(path, "is a link, which is never followed", lines);
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        setAside(path, "is not a file", lines);
        return std::nullopt;
    }
    int error = 0;
    bool regular = true;
    const auto bytes = readWhole(fs_, path, recoveryCopyBytes(), error, regular);
    if (!bytes) {
        if (error == ENOENT) return std::nullopt;  // gone since the listing
        setAside(path,
                 !regular         ? std::string("is not a file")
                 : error == EFBIG ? std::string("is too long")
                 : error == ELOOP ? std::string("is a link, which is never followed")
                                  : "cannot be read (" + std::generic_category().message(error) + ")",
                 lines);
        return std::nullopt;
    }
    auto decoded = decodeRecoveryCopy(*bytes);
    if (auto* why = std::get_if<std::string>(&decoded)) {
        setAside(path, "was not used: " + *why, lines);
        return std::nullopt;
    }
    return std::get<RecoveryCopy>(std::move(decoded));
}

std::optional<RecoveryFolder::Found> RecoveryFolder::newestLeft(std::vector<std::string>& lines) {
    std::vector<std::string> names;
    if (folder_.empty() || fs_.listDirectory(folder_, names) != 0) return std::nullopt;
    std::optional<Found> newest;
    const std::string prefix = key_ + ".";
    for (const std::string& name : names) {
        const std::string_view n(name);
        // A write of a copy cut short (the editor was killed) leaves its
        // temporary file; the old copy stands whole beside it.
        if (isStaleTempOf(n, prefix, fs_)) {
            fs_.unlink(folder_ / name);
            continue;
        }
        if (n.size() <= prefix.size() || n.substr(0, prefix.size()) != prefix) continue;
        if (n.ends_with(kLockSuffix) && n.size() > prefix.size() + kLockSuffix.size()) {
            // The lock of an editor that ended with nothing unsaved.
            const std::string copyName = name.substr(0, name.size() - kLockSuffix.size()) + std::string(kCopySuffix);
            if (std::find(names.begin(), names.end(), copyName) == names.end()) removeFreeLock(folder_ / copyName);
            continue;
        }
        if (n.size() <= prefix.size() + kCopySuffix.size() || !n.ends_with(kCopySuffix)) continue;
        const std::string_view writer = n.substr(prefix.size(), n.size() - prefix.size() - kCopySuffix.size());
        const std::filesystem::path path = folder_ / name;
        // A running editor's copy is its own to keep; another host's cannot be
        // told. One under this editor's own name, before it holds its lock,
        // was left by an ended editor whose process id this one was given again.
        if (!writerOnThisHost(writer, fs_) || (path == own_ && lockFd_ >= 0) || lockHeld(path)) continue;
        std::optional<RecoveryCopy> copy = readCopy(path, lines);
        if (copy && (!newest || copy->writtenAt > newest->copy.writtenAt)) newest = Found{std::move(*copy), path};
    }
    return newest;
}

void RecoveryFolder::discard(const Found& found) {
    fs_.unlink(found.path);
    if (found.path != own_ || lockFd_ < 0) removeFreeLock(found.path);
}

}  // namespace tessaro
