#include "app/run_basic_file.h"

#include <iostream>
#include <memory>
#include <string>

#include "app/ending_signals.h"
#include "app/program_path.h"
#include "app/snapshot_file.h"
#include "basic/program_run.h"
#include "device/device_error.h"
#include "device/headless/headless_frontend.h"
#include "device/headless/script_file.h"
#include "device/screen_device.h"
#include "device/sdl/window_frontend.h"
#include "device/termination.h"
#include "editor/end_line.h"
#include "files/error_messages.h"
#include "model/product.h"
#include "model/screen_profile.h"
#include "ui/key_wait.h"

namespace tessaro {

namespace {

constexpr const char* kProgram = kProgramName;

// The run itself, from the text screen as BASIC starts; a failure of the
// screen that the runner let through ends it as BASIC words the error.
BasicEnd runOn(ScreenDevice& device, const std::string& text, std::string& printed) {
    try {
        return runBasic(text, device, BasicLimits{}, &printed);
    } catch (const DeviceError& e) {
        return {errorMessage(e.number()), false};
    }
}

// What the program printed, then the end line on a line of its own.
int report(const std::string& printed, const BasicEnd& end, std::ostream& out, std::ostream& err) {
    out << printed;
    if (!printed.empty() && printed.back() != '\n') out << '\n';
    out << end.message << '\n';
    out.flush();
    if (out) return 0;
    err << kProgram << ": cannot write to standard output\n";
    return 1;
}

int runHeadless(const Options& o, const std::string& text, std::istream& in, std::ostream& out, std::ostream& err) {
    KeyScript script;
    if (!o.keysFile.empty()) {
        try {
            script = loadKeyScript(o.keysFile, in);
        } catch (const KeyScriptError& e) {
            err << kProgram << ": " << e.what() << '\n';
            return 2;
        }
    }
    // The script used up closes the run as a window's close does: the
    // program is stopped as by Esc.
    HeadlessFrontend frontend(std::move(script), ScriptEnd::Close);
    ScreenDevice device(frontend);
    frontend.attach(device);
    frontend.onShot([](const std::string& path, const ScreenDevice& screen) { writeSnapshot(screen, path); });
    frontend.setEndShot(o.screenshot);
    std::string printed;
    BasicEnd end;
    try {
        try {
            end = runOn(device, text, printed);
        } catch (const ScriptEnded&) {
            // Only a runner that went on polling after its stop gets here.
            end = {"Break", true};
        }
        frontend.finish();
        frontend.writeEndShot();
    } catch (const TerminationRequested&) {
        throw;
    } catch (const std::exception& e) {
        err << kProgram << ": " << e.what() << '\n';
        return 1;
    }
    return report(printed, end, out, err);
}

int runWindow(const Options& o, int screenMode, const std::string& text, std::ostream& out, std::ostream& err) {
    std::unique_ptr<Frontend> frontend;
    try {
        frontend = openWindowFrontend(
            o.window, screenMode, [&err] { err << kProgram << ": the connection to the display was lost\n"; });
    } catch (const WindowUnavailable& e) {
        err << kProgram << ": " << e.what() << '\n';
        return 1;
    }
    ScreenDevice device(*frontend);
    std::string printed;
    BasicEnd end;
    try {
        end = runOn(device, text, printed);
        // A close that stopped the program closes the window too; else the
        // end line waits for a key, as in the editor.
        if (!(end.stopped && device.keyWasClose())) {
            showEndLine(device, end);
            waitKeyOrPress(device);
        }
    } catch (const TerminationRequested&) {
        frontend.reset();
        throw;
    } catch (const std::exception& e) {
        frontend.reset();
        err << kProgram << ": " << e.what() << '\n';
        return 1;
    }
    frontend.reset();
    return report(printed, end, out, err);
}

}  // namespace

int runBasicFile(const Options& o, int16_t requestedMode, std::istream& in, std::ostream& out, std::ostream& err) {
    std::string text;
    try {
        text = readProgramPath(o.run);
    } catch (const ProgramPathError& e) {
        err << kProgram << ": --run " << e.what() << '\n';
        return 1;
    }
    const int screenMode = profileFor(requestedMode)->screenMode;
    EndingSignals signals;
    try {
        return o.headless ? runHeadless(o, text, in, out, err) : runWindow(o, screenMode, text, out, err);
    } catch (const TerminationRequested& t) {
        return 128 + t.signal();
    }
}

}  // namespace tessaro
