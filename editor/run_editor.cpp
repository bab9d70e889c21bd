#include "editor/run_editor.h"

#include "context/editor_context.h"
#include "device/device_error.h"
#include "editor/error_trap.h"
#include "editor/main_loop.h"
#include "files/recovery/unsaved_work.h"
#include "model/screen_profile.h"
#include "screens/title_screen.h"
#include "ui/editing_reset.h"
#include "ui/editing_view.h"
#include "ui/setup_screen.h"
#include "ui/status_panel.h"

namespace tessaro {

namespace {

// The start-up before editing: the text screen, the mode asked for and the
// title, outside the error trap (see trapped). False when the window was
// closed on the title, which ends the program.
bool startUp(EditorContext& ed, const StartOptions& options, int16_t& requestedMode) {
    if (!options.directory.empty()) ed.keepFilesIn(options.directory);
    ed.programForm = options.programForm;
    ed.screen.setMode(0);
    const auto mode = requestedModeOf(options.modeDigits);
    if (!mode) throw DeviceError(kIllegalFunctionCall);
    requestedMode = *mode;
    return options.noTitle || showTitleScreen(ed.screen) == TitleEnd::Enter;
}

void startEditing(EditorContext& ed, int16_t requestedMode) {
    ed.profile.requestedMode = requestedMode;
    ed.imageCounter = 0;
    ed.state.gridCols = ed.state.gridRows = 25;
    *ed.buffers = ShapeBuffers{};
    ed.histories.clear();
    ed.clipboard->cells = CellGrid{};
    setupScreen(ed, ed.profile.requestedMode);
    markClipboardEmpty(ed);
    restartEditing(ed);
}

// The error trap, armed from the first step of editing (the set-up of the
// editing screen): a failure anywhere ends the running command, shows its
// message and editing goes on from the restart point. The loop re-enters
// instead of recursing, however many errors come. Before the screen reached
// graphics there is no box to show the message in and no editing to go back
// to, so such a failure goes to the caller. A first step that returns false
// ends the session before editing.
template <typename FirstStep>
void trapped(EditorContext& ed, UnsavedWork* recovery, FirstStep firstStep) {
    bool started = false;
    for (;;) {
        try {
            if (!started) {
                started = true;
                if (!firstStep()) return;
            } else {
                restartEditing(ed);
            }
            mainLoop(ed, recovery);
            return;
        } catch (const DeviceError& e) {
            if (ed.screen.mode() == 0) throw;
            errorTrap(ed, e.number());
        }
    }
}

}  // namespace

void restartEditing(EditorContext& ed) {
    resetEditingState(ed);
    drawStatusPanel(ed);
    drawEditingView(ed);
    ed.state.startSeconds = ed.screen.secondsToday();
}

void runEditor(EditorContext& ed, const StartOptions& options, UnsavedWork* recovery) {
    int16_t requestedMode = 0;
    if (!startUp(ed, options, requestedMode)) return;
    trapped(ed, recovery, [&] {
        startEditing(ed, requestedMode);
        return !recovery || recovery->offer(ed);
    });
}

void editUnderTrap(EditorContext& ed, UnsavedWork* recovery) {
    trapped(ed, recovery, [] { return true; });
}

}  // namespace tessaro
