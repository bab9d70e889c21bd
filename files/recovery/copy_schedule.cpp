/*
 * Compares the work with what was last saved and last kept, then writes, delays or removes the
 * copy. Changes wait in pending_, and write(), which needs it set, is the one place that touches
 * the folder.
 */
#include "files/recovery/copy_schedule.h"

#include "files/recovery/copy_folder.h"

namespace tessaro {

CopySchedule::CopySchedule(RecoveryFolder& copies, double intervalSeconds, std::function<std::int64_t()> wallClock)
    : copies_(copies), interval_(intervalSeconds), wallClock_(std::move(wallClock)) {}

void CopySchedule::afterCommand(const RecoveryCopy& work, double now) {
    if (kept_ && work.sameWork(*kept_)) {
        pending_.reset();
        return;
    }
    pending_ = work;
    if (!lastWrite_ || now - *lastWrite_ >= interval_) write(now);
}

void CopySchedule::idle(double now) {
    if (pending_ && (!lastWrite_ || now - *lastWrite_ >= interval_)) write(now);
}

void CopySchedule::flush() {
    if (pending_) write(std::nullopt);
}

void CopySchedule::savedOrLoaded(const RecoveryCopy& work) {
    saved_ = work;
    // Equal to saved_, so write() takes the branch that removes the copy.
    pending_ = work;
    flush();
}

void CopySchedule::startFrom(const RecoveryCopy& work) {
    saved_ = work;
    kept_ = work;
    pending_.reset();
}

void CopySchedule::write(std::optional<double> now) {
    RecoveryCopy copy = std::move(*pending_);
    pending_.reset();
    // Set before the outcome is known, so a failed write waits a whole interval too; flush()
    // passes no time and leaves it alone.
    if (now) lastWrite_ = now;
    copy.unsaved = !(saved_ && copy.sameWork(*saved_));
    if (!copy.unsaved) {
        copies_.forget();
        lastError_ = 0;
        // Counts as kept, so unchanged work does not remove the copy again.
        kept_ = std::move(copy);
        return;
    }
    copy.writtenAt = wallClock_();
    lastError_ = copies_.keep(copy);
    if (lastError_ == 0) {
        kept_ = std::move(copy);
    } else {
        // Tried again once the interval is over; the last copy stands whole.
        pending_ = std::move(copy);
    }
}

}  // namespace tessaro
