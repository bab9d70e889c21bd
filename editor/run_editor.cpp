#include "editor/run_editor.h"

#include "device/device_error.h"
#include "editor/command_line.h"
#include "editor/editing_view.h"
#include "model/editor.h"
#include "editor/main_loop.h"
#include "editor/status_panel.h"
#include "editor/error_trap.h"

namespace tessaro {

namespace {

void startUp(Editor& ed, const std::string& commandTail) {
    ed.screen.setMode(0);
    const auto mode = requestedModeOf(modeDigits(commandTail));
    if (!mode) throw DeviceError(kIllegalFunctionCall);
    ed.profile.requestedMode = *mode;
    ed.imageCounter = 0;
    ed.state.gridCols = ed.state.gridRows = 25;
    setupScreen(ed, ed.profile.requestedMode);
    *ed.buffers = ShapeBuffers{};
    ed.clipboard->cells = CellGrid{};
    restartEditing(ed);
}

}  // namespace

void restartEditing(Editor& ed) {
    drawStatusPanel(ed);
    drawEditingView(ed);
    ed.state.startSeconds = ed.screen.secondsToday();
}

// The error trap: a failure anywhere in editing ends the running command,
// shows its message and editing goes on from the restart point. The loop
// re-enters instead of recursing, however many errors come.
void runEditor(Editor& ed, const std::string& commandTail) {
    bool started = false;
    for (;;) {
        try {
            if (!started) {
                startUp(ed, commandTail);
                started = true;
            } else {
                restartEditing(ed);
            }
            mainLoop(ed);
            return;
        } catch (const DeviceError& e) {
            if (!started) throw;
            errorTrap(ed, e.number());
        }
    }
}

}  // namespace tessaro
