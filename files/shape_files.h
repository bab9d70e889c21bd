#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tessaro {

class FileLayer;

// The two files of a shape are written as one step: each is written whole
// and held on the channel, and the channel's commitHeld publishes both, so
// that either both are as they should be or neither changed. The channel
// must have nothing open.

// Where lines added to a program file go: after the first `keep` bytes,
// the text BASIC reads (what follows, an end-of-file mark, is left out), with
// a line break first when that text does not end its last line.
struct ProgramEnd {
    std::uint64_t keep = UINT64_MAX;
    bool breakFirst = false;
};

// Writes the lines as the program file of that name, new, or added at its
// end when `end` says where that is, and holds it.
void holdProgramFile(FileLayer& files, const std::string& name, const std::optional<ProgramEnd>& end,
                     const std::vector<std::string>& lines);

// Writes the records as the data file of that name and holds it.
void holdDataFile(FileLayer& files, const std::string& name, std::span<const int16_t> records);

}  // namespace tessaro
