#include "app/recovery_for_run.h"

#include <chrono>
#include <cstdlib>
#include <system_error>

#include "device/termination.h"
#include "model/product.h"

namespace tessaro {

namespace {

extern "C" void askToEnd(int signal) {
    requestTermination(signal);
}

}  // namespace

EndingSignals::EndingSignals() {
    struct sigaction action {};
    action.sa_handler = askToEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], nullptr, &previous_[i]);
        if (previous_[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
    }
}

EndingSignals::~EndingSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
}

RunRecovery::RunRecovery(const std::string& asked, bool window, const std::filesystem::path& shapeFolder) {
    std::optional<std::filesystem::path> folder;
    if (!asked.empty()) {
        folder = asked;
    } else if (window) {
        folder = defaultRecoveryFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    }
    if (!folder) return;
    store_.emplace(*folder, shapeFolder, fs_);
    session_.emplace(*store_, [] {
        return static_cast<std::int64_t>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
    });
}

void RunRecovery::flush(EditorContext& ed) {
    if (session_) session_->flush(ed);
}

void RunRecovery::report(std::ostream& err) const {
    if (!session_) return;
    for (const std::string& line : session_->setAside()) err << kProgramName << ": " << line << '\n';
    if (const int error = session_->lastError())
        err << kProgramName << ": the recovery copy " << store_->ownCopy().string()
            << " could not be written: " << std::generic_category().message(error) << '\n';
}

}  // namespace tessaro
