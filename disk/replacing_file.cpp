/*
 * Replaces a file by way of a temporary one: create() opens it, write() fills it, finish() syncs
 * and closes it, and publish() renames it over the target. A ReplacingFile owns that temporary
 * file as long as fs_ is set; publishing, moving from and discarding clear fs_, so the destructor
 * removes only what was never renamed. replaceFile runs the whole sequence, and replaceNamedFile
 * first settles which file a path stands for.
 */
#include "disk/replacing_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "disk/temp_names.h"

namespace tessaro {

namespace {

// The file a named file may replace: see replaceNamedFile. Sets why when
// there is none.
std::filesystem::path replaceableFile(const std::filesystem::path& path, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code error;
    // A path such as "folder/" has an empty last part, so there is no name to write under.
    if (path.filename().empty()) {
        why = std::strerror(EISDIR);
        return {};
    }
    const fs::file_status standing = fs::symlink_status(path, error);
    // A missing path can set error as well, so the type is looked at first; otherwise a new file
    // would be refused.
    if (standing.type() == fs::file_type::not_found) return path;
    if (!error && fs::is_regular_file(standing)) return path;
    if (!error && !fs::is_symlink(standing)) why = "not a regular file";
    if (error || !why.empty()) {
        if (why.empty()) why = error.message();
        return {};
    }
    const fs::file_status named = fs::status(path, error);
    if (named.type() == fs::file_type::not_found) why = "a symbolic link to a file that does not exist";
    else if (error) why = error.message();
    else if (!fs::is_regular_file(named)) why = "a symbolic link to something that is not a regular file";
    if (!why.empty()) return {};
    // The rename must land on the file itself: renaming onto the link would replace the link.
    const fs::path target = fs::canonical(path, error);
    if (error) why = error.message();
    return target;
}

// One count for every temporary name of the process, whichever writer makes it.
std::atomic<unsigned long> tempCount{0};

// Far more names than leftovers of earlier writers of this process id can
// take, yet few enough that a folder which answers every name with "taken"
// ends the search at once rather than never.
constexpr int kMostTempNames = 10'000;

}  // namespace

std::filesystem::path folderOf(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// A moved-from optional still holds its value, so fs_ and fd_ are exchanged for empty ones;
// otherwise both objects would close the descriptor and unlink the file.
ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : fs_(std::exchange(other.fs_, nullptr)),
      target_(std::move(other.target_)),
      temp_(std::move(other.temp_)),
      fd_(std::exchange(other.fd_, std::nullopt)) {}

ReplacingFile& ReplacingFile::operator=(ReplacingFile&& other) noexcept {
    if (this != &other) {
        // The file held so far goes first, since its name is overwritten below. Without the check
        // for self-assignment an object would delete its own file here.
        discard();
        fs_ = std::exchange(other.fs_, nullptr);
        target_ = std::move(other.target_);
        temp_ = std::move(other.temp_);
        fd_ = std::exchange(other.fd_, std::nullopt);
    }
    return *this;
}

int ReplacingFile::create(FileSystem& fs, std::filesystem::path target, std::optional<unsigned> permissions) {
    discard();
    const std::string name = target.filename().string();
    const ProcessName writer = fs.self();
    for (int tried = 1;; ++tried) {
        const std::filesystem::path temp = target.parent_path() / tempName(name, writer, tempCount++);
        int fd = -1;
        const int error = fs.open(temp, OpenIntent::CreateNew, fd);
        // The count has already moved on, so the next pass tries another name; on pass 10,000
        // EEXIST falls through and is returned.
        if (error == EEXIST && tried < kMostTempNames) continue;
        if (error != 0) return error;
        // Set only once the open has succeeded, so a failed open leaves discard() nothing to
        // remove.
        fs_ = &fs;
        target_ = std::move(target);
        temp_ = temp;
        fd_ = fd;
        break;
    }
    if (permissions) {
        // The mask keeps the nine rwx bits: 04755 becomes 0755.
        if (const int error = fs_->setPermissions(*fd_, *permissions & 0777)) {
            discard();
            return error;
        }
    }
    return 0;
}

int ReplacingFile::write(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    return fs_->write(*fd_, offset, bytes);
}

int ReplacingFile::finish() {
    if (!fd_) return 0;
    const int synced = fs_->sync(*fd_);
    // fd_ is emptied before the close, so a later discard() cannot close the same number twice,
    // even if the close fails.
    const int fd = *std::exchange(fd_, std::nullopt);
    const int closed = fs_->close(fd);
    return synced != 0 ? synced : closed;
}

int ReplacingFile::publish(bool syncFolder) {
    if (const int error = finish()) return error;
    if (const int error = fs_->rename(temp_, target_)) return error;
    // From here discard() does nothing; target_ stays set for folderOf below.
    FileSystem& fs = *std::exchange(fs_, nullptr);
    if (syncFolder) fs.syncDirectory(folderOf(target_));
    return 0;
}

void ReplacingFile::discard() noexcept {
    if (!fs_) return;
    if (fd_) fs_->close(*std::exchange(fd_, std::nullopt));
    fs_->unlink(temp_);
    fs_ = nullptr;
}

int replaceFile(FileSystem& fs, const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                std::optional<unsigned> permissions) {
    ReplacingFile file;
    if (const int error = file.create(fs, target, permissions)) return error;
    // An early return leaves the clean-up to the destructor of file.
    if (const int error = file.write(0, bytes)) return error;
    return file.publish();
}

std::optional<std::string> replaceNamedFile(FileSystem& fs, const std::filesystem::path& path,
                                            std::span<const std::uint8_t> bytes) {
    std::string why;
    const std::filesystem::path target = replaceableFile(path, why);
    if (!why.empty()) return why;
    if (const int error = replaceFile(fs, target, bytes)) return std::string(std::strerror(error));
    return std::nullopt;
}

}  // namespace tessaro
