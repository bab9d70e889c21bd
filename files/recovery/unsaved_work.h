#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "files/recovery/copy_schedule.h"

namespace tessaro {

struct EditorContext;
class RecoveryFolder;

// The unsaved work of one editing run: the start-up question offers back the
// copy an ended editor left, and the main loop's calls keep the work in this
// editor's own copy as it changes, on the editor's own clock.
class UnsavedWork {
public:
    UnsavedWork(RecoveryFolder& copies, std::function<std::int64_t()> wallClock, double intervalSeconds = 2.0);

    // When editing starts: the work as it stands is what the files hold, and
    // a copy left by an ended editor is offered ("Restore unsaved image ?"):
    // Ok puts it back, Cancel discards it. A window closed at the question
    // leaves the copy for the next start and ends the program: false, and
    // editing does not begin. Copies that cannot be used are set aside, said
    // once in the editor's error box and listed in setAside().
    [[nodiscard]] bool offer(EditorContext& ed);
    // After each command, and at each poll that finds no key. The first
    // copy that cannot be written is said in the editor's error box, once
    // until one is written again.
    void afterCommand(EditorContext& ed);
    void idle(EditorContext& ed);
    // Before "QUIT to DOS ?": the work goes to the copy at once, and when it
    // cannot, the error box says that the work is kept nowhere.
    void beforeQuitQuestion(EditorContext& ed);
    // The work as it stands now goes to the copy at once: the editor quits,
    // its window is closed or it is told to end. Before editing began (the
    // title, the start-up) there is no work of the user's, and nothing is
    // written.
    void flush(EditorContext& ed);

    const std::vector<std::string>& setAside() const { return setAside_; }
    int lastError() const { return schedule_.lastError(); }

private:
    double now(EditorContext& ed);
    // The work as it stands goes to the schedule, which writes it when it is time.
    void keepWork(EditorContext& ed);
    // Says a copy that could not be written, the first time.
    void sayWhenNotKept(EditorContext& ed);

    RecoveryFolder& copies_;
    CopySchedule schedule_;
    int savesAndLoads_ = 0;
    bool editing_ = false;
    bool notKeptSaid_ = false;
    std::vector<std::string> setAside_;
    // The editor's clock counts from midnight; this runs on across it.
    double lastClock_ = -1, elapsed_ = 0;
};

}  // namespace tessaro
