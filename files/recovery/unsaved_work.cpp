/*
 * Links the editor's start, commands, idle polls and quit to the copy schedule. offer() has to
 * come first: it records the starting work and switches editing_ on, without which flush() does
 * nothing. From then on keepWork() reports either a save or load, or the work after a command, to
 * the schedule, and a failed write comes back through lastError() to be shown in a box.
 */
#include "files/recovery/unsaved_work.h"

#include <optional>

#include "context/editor_context.h"
#include "device/day_clock.h"
#include "files/recovery/copy_folder.h"
#include "files/recovery/editor_work.h"
#include "ui/confirm_box.h"
#include "ui/message_box.h"

namespace tessaro {

namespace {

constexpr const char* kSetAside = "Recovery copy set aside !";
constexpr const char* kNotKept = "Unsaved work is not kept !";
constexpr const char* kKeptNowhere = "Unsaved work is kept nowhere !";

}  // namespace

UnsavedWork::UnsavedWork(RecoveryFolder& copies, std::function<std::int64_t()> wallClock, double intervalSeconds)
    : copies_(copies), schedule_(copies, intervalSeconds, std::move(wallClock)) {}

double UnsavedWork::now(EditorContext& ed) {
    const double clock = ed.screen.secondsToday();
    // The first call only notes the clock. A clock that went back has passed midnight: with 86400
    // seconds in a day, 86399 to 1 adds 1 + 86400 - 86399 = 2.
    if (lastClock_ >= 0) elapsed_ += clock >= lastClock_ ? clock - lastClock_ : clock + kSecondsPerDay - lastClock_;
    lastClock_ = clock;
    return elapsed_;
}

bool UnsavedWork::offer(EditorContext& ed) {
    savesAndLoads_ = ed.savesAndLoads;
    schedule_.startFrom(workOf(ed));
    editing_ = true;
    const std::size_t asideBefore = setAside_.size();
    const std::optional<RecoveryFolder::Found> found = copies_.newestLeft(setAside_);
    if (setAside_.size() > asideBefore) messageBox(ed.target(), kSetAside, MessageForm::Error);
    if (!found) return true;
    const bool restore = confirmBox(ed.target(), "Restore unsaved image ? ");
    // A window closed at the question answers nothing: the copy stays for
    // the next start, and the program ends as a close on the title ends it.
    if (!restore && ed.screen.keyWasClose()) return false;
    if (restore) {
        restoreWork(ed, found->copy);
        // Kept in this editor's own copy before the old one goes.
        schedule_.afterCommand(workOf(ed), now(ed));
        // Writes without waiting if the call above was held back by the interval or failed.
        schedule_.flush();
        sayWhenNotKept(ed);
    }
    // A copy under this editor's own name was just replaced by the work put back.
    if (!restore || found->path != copies_.ownCopy()) copies_.discard(*found);
    return true;
}

void UnsavedWork::keepWork(EditorContext& ed) {
    const RecoveryCopy work = workOf(ed);
    // A changed count means a save or load since the last look, so the work as it stands becomes
    // the saved work.
    if (ed.savesAndLoads != savesAndLoads_) {
        savesAndLoads_ = ed.savesAndLoads;
        schedule_.savedOrLoaded(work);
    } else {
        schedule_.afterCommand(work, now(ed));
    }
}

void UnsavedWork::afterCommand(EditorContext& ed) {
    keepWork(ed);
    sayWhenNotKept(ed);
}

void UnsavedWork::idle(EditorContext& ed) {
    schedule_.idle(now(ed));
    sayWhenNotKept(ed);
}

void UnsavedWork::sayWhenNotKept(EditorContext& ed) {
    if (schedule_.lastError() == 0) {
        notKeptSaid_ = false;
        return;
    }
    if (notKeptSaid_) return;
    notKeptSaid_ = true;
    messageBox(ed.target(), kNotKept, MessageForm::Error);
}

void UnsavedWork::beforeQuitQuestion(EditorContext& ed) {
    flush(ed);
    if (!editing_ || schedule_.lastError() == 0) {
        notKeptSaid_ = false;
        return;
    }
    // The box comes at each quit that fails to keep the work, even if said before; the flag stops
    // the next poll from repeating it.
    notKeptSaid_ = true;
    messageBox(ed.target(), kKeptNowhere, MessageForm::Error);
}

void UnsavedWork::flush(EditorContext& ed) {
    if (!editing_) return;
    keepWork(ed);
    schedule_.flush();
}

}  // namespace tessaro
