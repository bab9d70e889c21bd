#pragma once

#include <csignal>

#include <array>
#include <filesystem>
#include <optional>
#include <ostream>

#include "disk/file_system.h"
#include "files/recovery/copy_folder.h"
#include "files/recovery/unsaved_work.h"

namespace tessaro {

struct EditorContext;

// The recovery of unsaved work for one run of the program: in the folder
// --recovery-dir names, else in the user's state folder for the window and
// nowhere for a headless run (scripts stay reproducible), for the shape
// folder the run uses.
class RunRecovery {
public:
    RunRecovery(const std::string& asked, bool window, const std::filesystem::path& shapeFolder);

    // Nothing when the run keeps no copies.
    RecoverySession* session() { return session_ ? &*session_ : nullptr; }
    // The work as it stands goes to the copy: the program was told to end.
    void flush(EditorContext& ed);
    // What the user must know once the run is over: copies set aside, a copy
    // that could not be written.
    void report(std::ostream& err) const;

private:
    PosixFileSystem fs_;
    std::optional<RecoveryStore> store_;
    std::optional<RecoverySession> session_;
};

// While one exists, SIGTERM, SIGHUP, SIGINT (Ctrl+C in the terminal) and
// SIGQUIT ask the editor to end at its next key poll, which keeps the unsaved
// work first; the status is then 128 + the signal. Before and after the
// editing run nothing is at stake, and they end the program at once, as they
// end any other (a script read from a terminal, a long --export). A signal
// the program was started to ignore stays ignored.
class EndingSignals {
public:
    static constexpr std::array<int, 4> kSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT};

    EndingSignals();
    ~EndingSignals();
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

private:
    std::array<struct sigaction, kSignals.size()> previous_{};
};

}  // namespace tessaro
