#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/recovery/copy_format.h"

namespace tessaro {

class FileSystem;

// Where recovery copies live unless told: the user's state folder,
// $XDG_STATE_HOME/tessaro, else $HOME/.local/state/tessaro. An empty path
// when neither names an absolute folder: a copy is wanted, and there is
// nowhere to keep it, which a RecoveryFolder of that path says at every write.
std::filesystem::path defaultRecoveryFolder(const char* xdgStateHome, const char* home);

// The part of a copy's name that says which shape folder its work belongs
// to: sixteen hex digits of a hash of the folder's absolute path, so that two
// pupils in two folders never restore each other's work.
std::string shapeFolderKey(const std::filesystem::path& shapeFolder);

// The recovery copies of one shape folder in one recovery folder. Each
// editor keeps a copy of its own, named by the shape folder and the editor's
// process and host ("KEY.1234-host.copy"), so that two editors on the same
// shape folder never write over each other's; a copy is offered again once
// the editor that wrote it has ended. An editor holds a lock on the file
// beside its copy ("KEY.1234-host.lock") from its first copy to its end,
// and the system lets go of it however the editor ends: an editor runs while
// its lock is held, whatever process has its id since. A copy with no lock
// file (an older editor's) is an ended editor's.
class RecoveryFolder {
public:
    RecoveryFolder(std::filesystem::path folder, const std::filesystem::path& shapeFolder, FileSystem& fs);
    ~RecoveryFolder();
    RecoveryFolder(const RecoveryFolder&) = delete;
    RecoveryFolder& operator=(const RecoveryFolder&) = delete;

    // Writes this editor's copy whole, replacing its last one (the folder is
    // made when missing); 0 or the errno of the step that failed, the last
    // copy then standing as it was. A RecoveryFolder of the empty path keeps
    // nothing and finds nothing (ENOENT).
    int keep(const RecoveryCopy& copy);
    // Removes this editor's copy: nothing of its work is left unsaved.
    void forget();

    struct Found {
        RecoveryCopy copy;
        std::filesystem::path path;
    };
    // The newest copy of this shape folder that an ended editor of this host
    // left, asked before this editor keeps a copy (one under its own name is
    // then an ended editor's whose process id it was given again). A lock
    // file whose copy is gone and whose editor has ended is removed. Each
    // copy met that cannot be used (damaged, cut short, from a
    // newer version, a folder, a link or anything but a regular file) is set
    // aside as NAME.refused, never read through, and a line saying so is
    // added to setAside.
    std::optional<Found> newestLeft(std::vector<std::string>& setAside);
    // Removes a copy found, once it was put back or declined, and its lock
    // file unless an editor has taken that name since.
    void discard(const Found& found);

    const std::filesystem::path& ownCopy() const { return own_; }
    // The lock file beside a copy.
    static std::filesystem::path lockOf(const std::filesystem::path& copy);

private:
    // Takes this editor's lock, or makes sure it still holds it on the file
    // of that name; 0 or the errno of the step that failed.
    int holdLock();
    // Whether a running editor holds the lock beside the copy.
    bool lockHeld(const std::filesystem::path& copy);
    // Removes the lock file beside the copy when no editor holds it.
    void removeFreeLock(const std::filesystem::path& copy);
    std::optional<RecoveryCopy> readCopy(const std::filesystem::path& path, std::vector<std::string>& setAside);
    void setAside(const std::filesystem::path& path, const std::string& why, std::vector<std::string>& lines);

    std::filesystem::path folder_;
    std::string key_;
    FileSystem& fs_;
    std::filesystem::path own_;
    int lockFd_ = -1;
};

}  // namespace tessaro
