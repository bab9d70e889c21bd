/*
 * Picks the folder for recovery copies and sets up the objects that keep them. A folder asked for
 * wins; the environment is consulted only for a window without one. With no folder both optionals
 * stay empty, and flush and report do nothing.
 */
#include "app/recovery_for_run.h"

#include <chrono>
#include <cstdlib>
#include <system_error>

#include "model/product.h"

namespace tessaro {

RecoveryForRun::RecoveryForRun(const std::string& asked, bool window, const std::filesystem::path& shapeFolder) {
    std::optional<std::filesystem::path> folder;
    if (!asked.empty()) {
        folder = asked;
    } else if (window) {
        folder = defaultRecoveryFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    }
    if (!folder) return;
    // unsaved_ is built from the RecoveryFolder held in copies_, so copies_ must be filled first;
    // declared later, unsaved_ is also destroyed first.
    copies_.emplace(*folder, shapeFolder, fs_);
    unsaved_.emplace(*copies_, [] {
        return static_cast<std::int64_t>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
    });
}

void RecoveryForRun::flush(EditorContext& ed) {
    if (unsaved_) unsaved_->flush(ed);
}

void RecoveryForRun::report(std::ostream& err) const {
    if (!unsaved_) return;
    for (const std::string& line : unsaved_->setAside()) err << kProgramName << ": " << line << '\n';
    if (const int error = unsaved_->lastError())
        err << kProgramName << ": the recovery copy " << copies_->ownCopy().string()
            << " could not be written: " << std::generic_category().message(error) << '\n';
}

}  // namespace tessaro
