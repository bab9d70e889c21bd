#pragma once

#include <iosfwd>

#include "app/options.h"

namespace tessaro {

// Runs the program for parsed options; returns the exit status: 0 done,
// 1 no window or a snapshot that could not be written, 2 bad input.
int runProgram(const Options& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace tessaro
