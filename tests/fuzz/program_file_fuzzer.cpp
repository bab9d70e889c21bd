// The scan of a program file a block is added to, over any bytes, as
// SHIP.BAS in a folder held in memory: it reads without an error and
// leaves no file open; the text it finds ends before the first end-of-file
// mark, and after it a text holds nothing but end marks; what it counts of
// GW-BASIC's memory is never below an empty program's; and a block added at
// the end it found leaves the text before it as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "device/device_error.h"
#include "disk/file_layer.h"
#include "files/program_file_scan.h"
#include "files/shape_files.h"
#include "tests/fuzz/support/memory_file_system.h"

using namespace tessaro;

namespace {

bool endsTheText(std::uint8_t c) {
    return c == 0x1A || c == '\r' || c == '\n' || c == ' ' || c == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::MemoryFileSystem fs;
    fs.files["SHIP.BAS"].assign(data, data + size);
    {
        FileLayer files("/fuzz", fs);
        try {
            const ProgramFileFacts facts = scanProgramFile(files, "SHIP.BAS");
            if (facts.textLength > size) __builtin_trap();
            for (std::size_t i = 0; i < facts.textLength; ++i)
                if (data[i] == 0x1A) __builtin_trap();
            if (facts.text) {
                for (std::size_t i = facts.textLength; i < size; ++i)
                    if (!endsTheText(data[i])) __builtin_trap();
            }
            if (facts.numbered && (!facts.text || facts.memory.highestLineNumber() < 0)) __builtin_trap();
            const GwBasicFootprint used = facts.memory.footprint();
            if (used.programBytes < 3 || used.arrayBytes < 0 || used.scalarBytes < 0) __builtin_trap();
            if (facts.text) {
                holdProgramFile(
                    files, "SHIP.BAS", ProgramEnd{facts.textLength, !facts.endsInLineBreak}, {"10 dim image1( 150)"});
                files.commitHeld();
                const auto& written = fs.files.at("SHIP.BAS");
                const std::string added = std::string(facts.endsInLineBreak ? "" : "\r\n") + "10 dim image1( 150)\r\n";
                if (written.size() != facts.textLength + added.size()) __builtin_trap();
                for (std::size_t i = 0; i < facts.textLength; ++i)
                    if (written[i] != data[i]) __builtin_trap();
            }
        } catch (const DeviceError&) {
            __builtin_trap();  // a file that is there reads and is written again with no error
        }
    }
    if (fs.openCount() != 0) __builtin_trap();
    return 0;
}
