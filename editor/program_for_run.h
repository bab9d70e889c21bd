#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tessaro {

class FileLayer;

// Why a program file is not run.
enum class ProgramRefusal { None, Missing, NotText, TooLarge };

// A program file as the runner takes it: its text up to the first
// end-of-file mark, or why it is refused.
struct ProgramForRun {
    ProgramRefusal refusal = ProgramRefusal::None;
    std::string text;
};

// The bytes of a program file, checked as a save that adds to the file
// reads it: text (no tokenised or protected program, no control bytes),
// and no larger than the editor reads (kLargestProgramFile). An empty file
// is an empty program.
ProgramForRun programFromBytes(std::span<const std::uint8_t> bytes);

// The program file of that name in the shapes folder, through the file
// channel, which must have nothing open and is closed afterwards; a file
// too large is refused without being read. Throws DeviceError as the
// channel does (a name taken by a folder, a read refused).
ProgramForRun readProgramFile(FileLayer& files, const std::string& name);

// The editor's words for a refusal of the program file `name`
// ("File SHIP.BAS is not text !"), or "" for none.
std::string refusalMessage(ProgramRefusal refusal, const std::string& name);

}  // namespace tessaro
