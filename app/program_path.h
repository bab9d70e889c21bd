#pragma once

#include <stdexcept>
#include <string>

namespace tessaro {

// A program file named by a path on the command line cannot be run; the
// message says why ("PROG.BAS: no such file").
class ProgramPathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text of the program file at path, as the editor's R reads NAME.BAS:
// up to its first end-of-file mark, refused when it is missing, no regular
// file (a folder, a pipe), unreadable, not text or larger than the 4 MB the
// editor reads. Throws ProgramPathError.
std::string readProgramPath(const std::string& path);

}  // namespace tessaro
