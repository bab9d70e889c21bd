#include "app/run_program.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "device/device_error.h"
#include "device/headless/headless_frontend.h"
#include "device/screen_device.h"
#include "device/sdl/window_frontend.h"
#include "editor/command_line.h"
#include "model/editor.h"
#include "editor/run_editor.h"
#include "model/screen_profile.h"

namespace tessaro {

namespace {

constexpr const char* kProgram = "tesro2";
constexpr const char* kVersionLine = "Tessaro Ver 2.0";
constexpr const char* kHelpText =
    "usage: tesro2 [options] [mode]\n"
    "  mode              screen mode: 1, 7, 8, 9, 12 (default) or 13; 2 to 6, 10 and 11 run as 7\n"
    "  --scale N         first window size, N times the picture (1 to 16)\n"
    "  --fullscreen      start full screen (Alt+Enter toggles)\n"
    "  --headless        no window: keys from a script, screens to files\n"
    "  --keys FILE       the key script for --headless (- reads standard input)\n"
    "  --screenshot OUT  with --headless, write the last screen to OUT (.png or .txt)\n"
    "  --no-title        skip the title screen\n"
    "  --dir DIR         keep shape files in DIR\n"
    "  --help, --version\n";

// A text screen left when the program ends belongs to the terminal.
void printTextScreen(const ScreenDevice& device, std::ostream& out) {
    if (device.mode() != 0) return;
    const TextScreen& text = device.textScreen();
    for (int row = 1; row <= text.usedRows(); ++row) out << text.lineUtf8(row) << '\n';
    out.flush();
}

bool readScript(const Options& o, std::istream& in, std::string& script, std::ostream& err) {
    std::stringstream buffer;
    if (o.keysFile == "-") {
        buffer << in.rdbuf();
    } else {
        std::ifstream file(o.keysFile, std::ios::binary);
        if (!file) {
            err << kProgram << ": cannot read the key script " << o.keysFile << '\n';
            return false;
        }
        buffer << file.rdbuf();
    }
    script = buffer.str();
    return true;
}

int runHeadless(const Options& o, std::istream& in, std::ostream& out, std::ostream& err) {
    std::string text;
    if (!readScript(o, in, text, err)) return 2;
    KeyScript script;
    try {
        script = parseKeyScript(text);
    } catch (const KeyScriptError& e) {
        err << kProgram << ": " << (o.keysFile == "-" ? "standard input" : o.keysFile) << ", " << e.what() << '\n';
        return 2;
    }
    HeadlessFrontend frontend(std::move(script));
    ScreenDevice device(frontend);
    frontend.attach(device);
    Editor ed(device);
    try {
        try {
            runEditor(ed, o.tail);
            frontend.finish();
        } catch (const ScriptEnded&) {
            // The script is used up: the run ends as if the window were closed.
        }
        if (!o.screenshot.empty()) writeSnapshot(device, o.screenshot);
    } catch (const std::runtime_error& e) {
        err << kProgram << ": " << e.what() << '\n';
        return 1;
    }
    printTextScreen(device, out);
    return 0;
}

int runWindow(const Options& o, int16_t mode, std::ostream& out, std::ostream& err) {
    std::unique_ptr<Frontend> frontend;
    try {
        frontend = openWindowFrontend(WindowOptions{o.scale, o.fullscreen}, profileFor(mode)->screenMode);
    } catch (const WindowUnavailable& e) {
        err << kProgram << ": " << e.what() << '\n';
        return 1;
    }
    ScreenDevice device(*frontend);
    Editor ed(device);
    runEditor(ed, o.tail);
    frontend.reset();
    printTextScreen(device, out);
    return 0;
}

}  // namespace

int runProgram(const Options& o, std::istream& in, std::ostream& out, std::ostream& err) {
    if (o.help) {
        out << kHelpText;
        return 0;
    }
    if (o.version) {
        out << kVersionLine << '\n';
        return 0;
    }
    const std::string digits = modeDigits(o.tail);
    const auto mode = requestedModeOf(digits);
    if (!mode) {
        err << kProgram << ": screen mode " << digits
            << " is not supported; use 1, 7, 8, 9, 12 or 13 (2 to 6, 10 and 11 run as 7)\n";
        return 2;
    }
    return o.headless ? runHeadless(o, in, out, err) : runWindow(o, *mode, out, err);
}

}  // namespace tessaro
