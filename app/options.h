#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "app/command_tail.h"
#include "device/sdl/window_frontend.h"
#include "model/start_options.h"

namespace tessaro {

// --export NAME OUT.png or --import PICTURE.png NAME: a shape data file to
// a picture or a picture to the shape files, without a window.
struct ExchangeRequest {
    enum class Kind { Export, Import };
    Kind kind = Kind::Export;
    std::string name;     // the shape's name as typed
    std::string picture;  // the PNG file
};

// The whole command line, read before any front end is chosen: the long
// options, and the old-style arguments (mode digits and switches), which
// may stand anywhere among them.
struct Options {
    bool headless = false;
    std::string keysFile;  // "-" reads standard input
    std::string screenshot;
    WindowOptions window;
    bool help = false;  // --help or -h
    bool version = false;
    InfoScreen screen = InfoScreen::None;     // an old switch, which wins over the mode
    StartOptions start;                       // the mode digits, --no-title, --dir
    std::optional<ExchangeRequest> exchange;  // --export or --import; --scale and --dir serve it too
    // --documents: the shape files in a Tessaro folder of the user's documents
    // folder, made when the first shape is saved (the desktop entry's way).
    bool documents = false;
    // --recovery-dir: where the recovery copies of unsaved work go; empty for
    // the user's state folder in the window and for none in a headless run.
    std::string recoveryDir;
    // --run PROG.BAS: the program file to run, by its path, instead of editing.
    std::string run;
};

class OptionsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Options parseOptions(int argc, const char* const* argv);

// The long options and the keys added to the editor, as --help prints them
// after the usage screen.
const char* longOptionsHelp();

}  // namespace tessaro
