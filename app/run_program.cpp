#include "app/run_program.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/documents_folder.h"
#include "app/ending_signals.h"
#include "app/exchange.h"
#include "app/folder_on_demand.h"
#include "app/options.h"
#include "app/recovery_for_run.h"
#include "app/run_basic_file.h"
#include "app/snapshot_file.h"
#include "context/editor_context.h"
#include "device/device_error.h"
#include "device/headless/headless_frontend.h"
#include "device/headless/script_file.h"
#include "device/screen_device.h"
#include "device/sdl/window_frontend.h"
#include "device/sdl/window_title.h"
#include "device/terminal/terminal_frontend.h"
#include "device/termination.h"
#include "editor/run_editor.h"
#include "model/product.h"
#include "model/screen_profile.h"
#include "model/unsupported_mode.h"
#include "screens/about_screen.h"
#include "screens/keys_list.h"
#include "screens/usage_screen.h"

namespace tessaro {

namespace {

constexpr const char* kProgram = kProgramName;
// What was printed must have reached standard output; a full disk or a
// closed pipe is an error, as for any command-line tool.
int flushed(std::ostream& out, std::ostream& err, int status) {
    out.flush();
    if (out) return status;
    err << kProgram << ": cannot write to standard output\n";
    return 1;
}

// A text screen left when the program ends belongs to the terminal.
void printTextScreen(const ScreenDevice& device, std::ostream& out) {
    if (device.mode() != 0) return;
    const TextScreen& text = device.textScreen();
    for (int row = 1; row <= text.usedRows(); ++row) out << text.lineUtf8(row) << '\n';
    out.flush();
}

// An information screen on the user's terminal, without a window. The keys
// list waits for keys only where it can scroll in place; elsewhere (a pipe,
// a file, a terminal too small) it is written whole and the program ends.
int runInfoScreen(InfoScreen which, bool withLongOptions, std::ostream& out, std::ostream& err) {
    try {
        const bool inPlace = which == InfoScreen::KeysList && redrawsInPlace(STDIN_FILENO, STDOUT_FILENO);
        TerminalFrontend frontend(out, STDIN_FILENO, inPlace);
        ScreenDevice device(frontend);
        frontend.attach(device.textScreen());
        device.setMode(0);
        switch (which) {
        case InfoScreen::Usage: showUsage(device); break;
        case InfoScreen::About: showAbout(device); break;
        case InfoScreen::KeysList:
            if (inPlace) {
                showKeysList(device);
            } else {
                frontend.printLines(keysListLines());
            }
            break;
        case InfoScreen::None: break;
        }
        frontend.finish();
    } catch (const std::exception& e) {
        // The front end, and with it the terminal's settings, is restored by now.
        err << kProgram << ": " << e.what() << '\n';
        return 1;
    } catch (...) {
        err << kProgram << ": the information screen failed\n";
        return 1;
    }
    if (withLongOptions) out << '\n' << longOptionsHelp();
    return flushed(out, err, 0);
}

// The shape folder of --documents, for the whole run: it must outlive the
// editor's context, whose file channel calls it.
struct ShapesFolder {
    PosixFileSystem system;
    std::optional<FolderOnDemand> onDemand;

    explicit ShapesFolder(const std::optional<std::filesystem::path>& folder) {
        if (folder) onDemand.emplace(*folder, system);
    }
    void keepFilesIn(EditorContext& ed) {
        if (!onDemand) return;
        ed.keepFilesIn(onDemand->folder(), *onDemand);
        ed.namedFolder = textScreenForm(onDemand->folder().string());
    }
};

// The folder the run keeps its shape files in, which its recovery copies
// belong to.
std::filesystem::path shapeFolderOf(const Options& o, const std::optional<std::filesystem::path>& documents) {
    if (documents) return *documents;
    return o.start.directory.empty() ? std::filesystem::path(".") : std::filesystem::path(o.start.directory);
}

// Told to end: what is unsaved is kept, and the status says why it ended.
int terminated(RecoveryForRun& recovery, EditorContext& ed, const TerminationRequested& t, std::ostream& err) {
    recovery.flush(ed);
    recovery.report(err);
    return 128 + t.signal();
}

// The editing run the window's display-loss call keeps, while there is one.
struct AtDisplayLoss {
    RecoveryForRun* recovery = nullptr;
    EditorContext* ed = nullptr;
};

// The display has gone (the X server ended, or the window system killed the
// window): the work is kept as a signal keeps it, there and then, as the
// program cannot go on past this call.
void keepAtDisplayLoss(const AtDisplayLoss& at, std::ostream& err) {
    err << kProgram << ": the connection to the display was lost\n";
    if (!at.recovery || !at.ed) return;
    at.recovery->flush(*at.ed);
    at.recovery->report(err);
}

int runHeadless(const Options& o, const std::optional<std::filesystem::path>& documents, std::istream& in,
                std::ostream& out, std::ostream& err) {
    KeyScript script;
    try {
        script = loadKeyScript(o.keysFile, in);
    } catch (const KeyScriptError& e) {
        err << kProgram << ": " << e.what() << '\n';
        return 2;
    }
    EndingSignals signals;
    ShapesFolder folder(documents);
    HeadlessFrontend frontend(std::move(script), ScriptEnd::Close);
    ScreenDevice device(frontend);
    frontend.attach(device);
    frontend.onShot([](const std::string& path, const ScreenDevice& screen) { writeSnapshot(screen, path); });
    frontend.setEndShot(o.screenshot);
    EditorContext ed(device);
    folder.keepFilesIn(ed);
    RecoveryForRun recovery(o.recoveryDir, false, shapeFolderOf(o, documents));
    try {
        try {
            runEditor(ed, o.start, recovery.unsavedWork());
            frontend.finish();
        } catch (const ScriptEnded&) {
            // The script is used up and the editor is closed, as the window
            // is; a closed window quits through the exit screen, which kept
            // the work, so a script cut short keeps it too.
            recovery.flush(ed);
        }
        frontend.writeEndShot();
    } catch (const TerminationRequested& t) {
        return terminated(recovery, ed, t, err);
    } catch (const std::exception& e) {
        err << kProgram << ": " << e.what() << '\n';
        return 1;
    }
    recovery.report(err);
    printTextScreen(device, out);
    return flushed(out, err, 0);
}

// The home folder the title writes as "~": HOME, or the account's when HOME
// is no absolute path, as the documents folder was found.
std::string homeForTitle() {
    try {
        return homeFolder(systemSession());
    } catch (const DocumentsFolderError&) {
        return {};
    }
}

// The exit screen names the folder of --documents only after the window has
// closed, so the window's title names it while the editor runs.
WindowOptions windowOptionsFor(const Options& o, const std::optional<std::filesystem::path>& documents) {
    WindowOptions window = o.window;
    if (documents) window.title = windowTitle(window.title, documents->string(), homeForTitle());
    return window;
}

int runWindow(const Options& o, const std::optional<std::filesystem::path>& documents, int16_t mode, std::ostream& out,
              std::ostream& err) {
    ShapesFolder folder(documents);
    AtDisplayLoss atLoss;
    std::unique_ptr<Frontend> frontend;
    try {
        frontend = openWindowFrontend(windowOptionsFor(o, documents), profileFor(mode)->screenMode, [&atLoss, &err] {
            keepAtDisplayLoss(atLoss, err);
        });
    } catch (const WindowUnavailable& e) {
        err << kProgram << ": " << e.what() << '\n';
        return 1;
    }
    ScreenDevice device(*frontend);
    EditorContext ed(device);
    folder.keepFilesIn(ed);
    RecoveryForRun recovery(o.recoveryDir, true, shapeFolderOf(o, documents));
    atLoss = {&recovery, &ed};
    // Whichever way out, the window (and its display-loss call) goes before
    // the editor it would keep.
    struct ForgetAtLoss {
        AtDisplayLoss& at;
        ~ForgetAtLoss() { at = {}; }
    } forget{atLoss};
    EndingSignals signals;
    try {
        runEditor(ed, o.start, recovery.unsavedWork());
    } catch (const TerminationRequested& t) {
        // Kept before the window closes: a session that ends takes the
        // display with it, and closing talks to the display.
        const int status = terminated(recovery, ed, t, err);
        frontend.reset();
        return status;
    } catch (const std::exception& e) {
        // Only a failure before editing began gets here; the error trap
        // takes every later one.
        frontend.reset();
        err << kProgram << ": " << e.what() << '\n';
        return 1;
    }
    frontend.reset();
    recovery.report(err);
    printTextScreen(device, out);
    return flushed(out, err, 0);
}

}  // namespace

int runProgram(const Options& o, std::istream& in, std::ostream& out, std::ostream& err) {
    // A switch wins over any mode.
    if (o.help) return runInfoScreen(InfoScreen::Usage, true, out, err);
    if (o.screen != InfoScreen::None) return runInfoScreen(o.screen, false, out, err);
    if (o.version) {
        out << kProductVersionLine << '\n';
        return flushed(out, err, 0);
    }
    if (o.exchange) return runExchange(o, err);
    const auto mode = requestedModeOf(o.start.modeDigits);
    if (!mode) {
        err << kProgram << ": " << unsupportedModeMessage(o.start.modeDigits) << '\n';
        return 2;
    }
    if (!o.run.empty()) return runBasicFile(o, *mode, in, out, err);
    std::optional<std::filesystem::path> documents;
    if (o.documents) {
        try {
            documents = shapesFolder(systemSession());
        } catch (const DocumentsFolderError& e) {
            err << kProgram << ": --documents: " << e.what() << '\n';
            return 1;
        }
    }
    return o.headless ? runHeadless(o, documents, in, out, err) : runWindow(o, documents, *mode, out, err);
}

}  // namespace tessaro
