/*
 * Writes a shape's program text and data records through the channel, ending each file with a hold
 * instead of a close, so that neither is published here.
 */
#include "files/shape_files.h"

#include "disk/file_layer.h"

namespace tessaro {

void holdProgramFile(FileLayer& files, const std::string& name, const std::optional<ProgramEnd>& end,
                     const std::vector<std::string>& lines) {
    if (end) {
        files.openFileToAppendAt(name, end->keep);
        // A block's first line, when empty, ends the last line as it always did.
        if (end->breakFirst && !(lines.empty() || lines.front().empty())) files.printLine("");
    } else {
        // With no end given, the file is started afresh and holds just these lines.
        files.openFile(name, FileMode::Output);
    }
    for (const std::string& line : lines) files.printLine(line);
    files.holdFile();
}

void holdDataFile(FileLayer& files, const std::string& name, std::span<const int16_t> records) {
    files.openFile(name, FileMode::Random, 2);
    for (const int16_t r : records) {
        // Going through unsigned keeps the sign out of the shift: -2 is written as FE FF.
        const auto u = static_cast<uint16_t>(r);
        const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(u & 0xFF), static_cast<std::uint8_t>(u >> 8)};
        files.writeRecord(bytes);
    }
    files.holdFile();
}

}  // namespace tessaro
