#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "files/recovery/copy_format.h"

namespace tessaro {

class RecoveryFolder;

// Decides when the editor's work goes to its recovery copy: at once after a
// change that follows a quiet spell, then at most once every interval while
// changes go on, and once more at the first idle moment after they stop. Work
// that did not change since it was last kept is never written again, so idle
// editing writes nothing. Work with nothing unsaved (as saved or loaded last)
// needs no copy: the copy is removed instead.
class CopySchedule {
public:
    // wallClock gives the seconds since 1970 that each copy carries.
    CopySchedule(RecoveryFolder& copies, double intervalSeconds, std::function<std::int64_t()> wallClock);

    // The work as it stands after a command; now on a steady clock, in seconds.
    void afterCommand(const RecoveryCopy& work, double now);
    // A poll found no key: what waits for the interval is written once it is over.
    void idle(double now);
    // Writes what waits at once: the editor quits, its window is closed or it
    // is told to end.
    void flush();
    // The work was saved or loaded as it stands: nothing of it is unsaved,
    // and this editor's copy is removed.
    void savedOrLoaded(const RecoveryCopy& work);
    // Editing starts from this work, which the files hold: nothing is
    // written or removed (a copy under this editor's name may still be an
    // ended editor's, to be offered).
    void startFrom(const RecoveryCopy& work);

    // The errno of the last write that failed, 0 when the last one went well.
    int lastError() const { return lastError_; }

private:
    // now: when, for the interval; nothing for a write that must not wait.
    void write(std::optional<double> now);

    RecoveryFolder& copies_;
    double interval_;
    std::function<std::int64_t()> wallClock_;
    std::optional<RecoveryCopy> saved_;    // the work as last saved or loaded
    std::optional<RecoveryCopy> kept_;     // the work as last written (or removed)
    std::optional<RecoveryCopy> pending_;  // newer work waiting for the interval
    std::optional<double> lastWrite_;
    int lastError_ = 0;
};

}  // namespace tessaro
