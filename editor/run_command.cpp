#include "editor/run_command.h"

#include <optional>
#include <string>
#include <utility>

#include "basic/program_run.h"
#include "context/editor_context.h"
#include "device/ascii.h"
#include "device/device_error.h"
#include "editor/end_line.h"
#include "editor/error_trap.h"
#include "editor/program_for_run.h"
#include "files/error_messages.h"
#include "files/name_prompt.h"
#include "ui/confirm_box.h"
#include "ui/cursor_readout.h"
#include "ui/editing_view.h"
#include "ui/key_wait.h"
#include "ui/message_box.h"
#include "ui/setup_screen.h"
#include "ui/status_panel.h"

namespace tessaro {

namespace {

constexpr const char* kAskRun = "Run program ? ";

// The program's text, or nothing when it was refused (the refusal shown).
std::optional<std::string> programToRun(EditorContext& ed, const std::string& name) {
    ProgramForRun program;
    try {
        program = readProgramFile(*ed.files, name);
    } catch (const DeviceError& e) {
        // Shown as the error trap shows it, but editing goes on where it
        // was: nothing has changed yet.
        errorTrap(ed, e.number());
        return std::nullopt;
    }
    if (program.refusal != ProgramRefusal::None) {
        messageBox(ed.target(), refusalMessage(program.refusal, name), MessageForm::Error);
        return std::nullopt;
    }
    return std::move(program.text);
}

}  // namespace

void redrawEditingScreen(EditorContext& ed) {
    setupScreen(ed, ed.profile.requestedMode);
    drawStatusPanel(ed);
    drawEditingView(ed);
    showCursorX(ed);
    showCursorY(ed);
}

void runProgramCommand(EditorContext& ed) {
    if (!confirmBox(ed.target(), kAskRun)) return;
    const std::string typed = askShapeName(ed);
    if (typed.empty()) return;
    const std::string name = asciiUpper(typed) + ".BAS";
    const std::optional<std::string> text = programToRun(ed, name);
    if (!text) return;

    ScreenDevice& s = ed.screen;
    const int textColour = s.textColor();
    BasicEnd end;
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running{ed.runningProgram};
    // The run shows its text screen; once the editing view is back, mode 0
    // is again the text screen of the editor's exit.
    struct TextScreenShown {
        ScreenDevice& screen;
        ~TextScreenShown() { screen.showTextScreen(false); }
    } shown{s};
    try {
        end = runBasic(*text, s);
    } catch (const DeviceError& e) {
        end.message = errorMessage(e.number());
    }
    showEndLine(s, end);
    waitKeyOrPress(s);
    ed.runningProgram = false;
    redrawEditingScreen(ed);
    s.setTextColor(textColour);
}

}  // namespace tessaro
