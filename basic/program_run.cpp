#include "basic/program_run.h"

#include "basic/interpreter.h"
#include "basic/parser.h"

namespace tessaro {

BasicEnd runBasic(std::string_view source, ScreenDevice& screen, const BasicLimits& limits, std::string* printed) {
    // A program starts on the text screen, as BASIC itself does, shown
    // where the editor shows its modes; the caller hides it again.
    screen.showTextScreen(true);
    // Set even on the text screen: a fresh one prints in colour 7.
    screen.setMode(0);
    Interpreter run(parseBasic(source), screen, limits, printed);
    return run.run();
}

}  // namespace tessaro
