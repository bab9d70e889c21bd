#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "files/gw_basic_memory.h"

namespace tessaro {

class FileLayer;

// The largest program file the editor reads: a full file of the largest
// sprites of mode 12 is under 1 MB.
inline constexpr std::uint64_t kLargestProgramFile = 4 * 1024 * 1024;

// What a shape program file that exists tells a save that adds a block.
struct ProgramFileFacts {
    // Whether BASIC can read it as program text: not a tokenised or
    // protected program, nor a file of control bytes; nothing but end marks
    // and blanks after its first end-of-file mark (Ctrl+Z); no line past
    // what any BASIC takes.
    bool text = true;
    // Whether it is far larger than any program the editor writes or a
    // BASIC holds: such a file is no program of the pupil's, and it is
    // not read at all.
    bool tooLarge = false;
    // The highest n of its "dim imagen(" lines, -1 when it has none.
    long highestImage = -1;
    // The number of its first SCREEN statement, when it has one.
    std::optional<int> screenMode;
    // Whether it ends in a play loop, after which no block may come.
    bool closed = false;
    // Whether every line that holds something begins with a line number,
    // as GW-BASIC wants; a file of no such line is not numbered.
    bool numbered = false;
    // The bytes BASIC reads: the file up to its first Ctrl+Z.
    std::uint64_t textLength = 0;
    // Whether that text is empty or ends a line, so that a line added
    // after it starts a line of its own.
    bool endsInLineBreak = true;
    // What its numbered lines take of GW-BASIC's memory, and their highest
    // number as GW-BASIC reads it (highestLineNumber).
    GwBasicFootprintCounter memory;
};

// Reads the program file of that name on the channel, which must have
// nothing open and is closed afterwards. Read in blocks, so that a large file
// takes little memory; letters in either case.
ProgramFileFacts scanProgramFile(FileLayer& files, const std::string& name);

// The same for the bytes of a program file.
ProgramFileFacts scanProgramText(std::span<const std::uint8_t> bytes);

}  // namespace tessaro
