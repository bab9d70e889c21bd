#include "basic/program_run.h"

#include "basic/interpreter.h"
#include "basic/parser.h"

namespace tessaro {

BasicEnd runBasic(std::string_view source, ScreenDevice& screen, const BasicLimits& limits, std::string* printed) {
    // A program starts on the text screen, as BASIC itself does, shown
    // where the editor shows its modes; the caller hides it again.
    screen.showTextScreen(true);
    if (screen.mode() != 0) screen.setMode(0);
    screen.clearScreen();
    Interpreter run(parseBasic(source), screen, limits, printed);
    return run.run();
}

}  // namespace tessaro
