#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "disk/file_system.h"
#include "files/recovery/copy_folder.h"
#include "files/recovery/unsaved_work.h"

namespace tessaro {

struct EditorContext;

// The recovery of unsaved work for one run of the program: in the folder
// --recovery-dir names, else in the user's state folder for the window and
// nowhere for a headless run (scripts stay reproducible), for the shape
// folder the run uses.
class RecoveryForRun {
public:
    RecoveryForRun(const std::string& asked, bool window, const std::filesystem::path& shapeFolder);

    // Nothing when the run keeps no copies.
    UnsavedWork* unsavedWork() { return unsaved_ ? &*unsaved_ : nullptr; }
    // The work as it stands goes to the copy: the program was told to end.
    void flush(EditorContext& ed);
    // What the user must know once the run is over: copies set aside, a copy
    // that could not be written.
    void report(std::ostream& err) const;

private:
    PosixFileSystem fs_;
    std::optional<RecoveryFolder> copies_;
    std::optional<UnsavedWork> unsaved_;
};

}  // namespace tessaro
