#pragma once

#include <optional>
#include <string>

namespace tessaro {

class FileLayer;

// What a shape program file that exists tells a save that adds a block.
struct ProgramFileFacts {
    // The highest n of its "dim imagen(" lines, -1 when it has none.
    long highestImage = -1;
    // The number of its first SCREEN statement, when it has one.
    std::optional<int> screenMode;
    // Whether it ends in a play loop, after which no block may come.
    bool closed = false;
};

// Reads the program file of that name on the channel, which must have
// nothing open and is closed afterwards. Read in blocks, so that a large file
// takes little memory; letters in either case.
ProgramFileFacts scanProgramFile(FileLayer& files, const std::string& name);

}  // namespace tessaro
