#include "files/recovery/copy_schedule.h"

#include "files/recovery/copy_folder.h"

namespace tessaro {

RecoveryKeeper::RecoveryKeeper(RecoveryStore& store, double intervalSeconds, std::function<std::int64_t()> wallClock)
    : store_(store), interval_(intervalSeconds), wallClock_(std::move(wallClock)) {}

void RecoveryKeeper::afterCommand(const RecoveryCopy& work, double now) {
    if (kept_ && work.sameWork(*kept_)) {
        pending_.reset();
        return;
    }
    pending_ = work;
    if (!lastWrite_ || now - *lastWrite_ >= interval_) write(now);
}

void RecoveryKeeper::idle(double now) {
    if (pending_ && (!lastWrite_ || now - *lastWrite_ >= interval_)) write(now);
}

void RecoveryKeeper::flush() {
    if (pending_) write(std::nullopt);
}

void RecoveryKeeper::savedOrLoaded(const RecoveryCopy& work) {
    saved_ = work;
    pending_ = work;
    flush();
}

void RecoveryKeeper::startFrom(const RecoveryCopy& work) {
    saved_ = work;
    kept_ = work;
    pending_.reset();
}

void RecoveryKeeper::write(std::optional<double> now) {
    RecoveryCopy copy = std::move(*pending_);
    pending_.reset();
    if (now) lastWrite_ = now;
    copy.unsaved = !(saved_ && copy.sameWork(*saved_));
    if (!copy.unsaved) {
        store_.forget();
        lastError_ = 0;
        kept_ = std::move(copy);
        return;
    }
    copy.writtenAt = wallClock_();
    lastError_ = store_.keep(copy);
    if (lastError_ == 0) {
        kept_ = std::move(copy);
    } else {
        // Tried again once the interval is over; the last copy stands whole.
        pending_ = std::move(copy);
    }
}

}  // namespace tessaro
