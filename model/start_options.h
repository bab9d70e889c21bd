#pragma once

#include <string>

#include "model/program_form.h"

namespace tessaro {

// What the command line hands the editor's start-up.
struct StartOptions {
    std::string modeDigits;                             // every digit of the old-style command line, in order
    bool noTitle = false;                               // start editing without the title screen
    std::string directory;                              // where the shape files are kept; empty for the current one
    ProgramForm programForm = ProgramForm::Unnumbered;  // of a new NAME.BAS (--gw-basic: numbered)
};

}  // namespace tessaro
