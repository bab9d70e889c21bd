#pragma once

#include <stdexcept>
#include <string>

namespace tessaro {

// The command line: long options first, the rest is the old-style tail
// (mode digits and switches) joined by blanks.
struct Options {
    bool headless = false;
    std::string keysFile;  // "-" reads standard input
    std::string screenshot;
    bool noTitle = false;
    std::string dir;
    int scale = 0;  // 0: the window's own choice
    bool fullscreen = false;
    bool help = false;
    bool version = false;
    std::string tail;
};

class OptionsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Options parseOptions(int argc, const char* const* argv);

}  // namespace tessaro
