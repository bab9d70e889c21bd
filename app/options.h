#pragma once

#include <stdexcept>
#include <string>

#include "device/sdl/window_frontend.h"
#include "editor/command_line.h"
#include "model/start_options.h"

namespace tessaro {

// The whole command line, read before any front end is chosen: the long
// options, and the old-style arguments (mode digits and switches), which
// may stand anywhere among them.
struct Options {
    bool headless = false;
    std::string keysFile;  // "-" reads standard input
    std::string screenshot;
    WindowOptions window;
    bool help = false;     // --help or -h
    bool version = false;
    InfoScreen screen = InfoScreen::None;  // an old switch, which wins over the mode
    StartOptions start;                    // the mode digits, --no-title, --dir
};

class OptionsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Options parseOptions(int argc, const char* const* argv);

}  // namespace tessaro
