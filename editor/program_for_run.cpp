/*
 * Turns a program file into text to run, or into a reason for refusing it. The name is looked up
 * and the length checked before the file is read in blocks; the bytes are then judged by their
 * content, and a refusal can be put into words for the message box.
 */
#include "editor/program_for_run.h"

#include <algorithm>
#include <vector>

#include "disk/file_layer.h"
#include "files/program_file_scan.h"

namespace tessaro {

namespace {

struct RefusalTexts {
    const char* missing;
    const char* notText;
    const char* tooLarge;
};
// What follows "File NAME.BAS " in the box, as the save words its refusals.
constexpr RefusalTexts kTexts{"is missing", "is not text", "is too large"};

constexpr int kBlock = 4096;

}  // namespace

ProgramForRun programFromBytes(std::span<const std::uint8_t> bytes) {
    const ProgramFileFacts facts = scanProgramText(bytes);
    // Size is tested first, so a file that is both too large and not text is reported as too
    // large.
    if (facts.tooLarge) return {ProgramRefusal::TooLarge, {}};
    if (!facts.text) return {ProgramRefusal::NotText, {}};
    const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(facts.textLength, bytes.size()));
    return {ProgramRefusal::None, std::string(reinterpret_cast<const char*>(bytes.data()), length)};
}

ProgramForRun readProgramFile(FileLayer& files, const std::string& name) {
    // The listing and the open that follow need the channel free.
    files.closeFile();
    // A random channel reads a missing file as an empty one: only the
    // folder's listing tells the two apart.
    if (!files.listNames().spellingOf(name)) return {ProgramRefusal::Missing, {}};
    files.openFile(name, FileMode::Random, kBlock);
    const std::uint64_t length = files.fileLength();
    if (length > kLargestProgramFile) {
        files.closeFile();
        return {ProgramRefusal::TooLarge, {}};
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(length));
    for (std::uint64_t at = 0; at < length; at += kBlock) {
        const std::vector<std::uint8_t> block = files.readRecord();
        // The length cuts the last record down to the file's own bytes: of 5000, the first pass
        // takes 4096 and the second 904. An empty file skips the loop.
        const auto used = static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(kBlock, length - at));
        bytes.insert(bytes.end(), block.begin(), block.begin() + used);
    }
    files.closeFile();
    return programFromBytes(bytes);
}

std::string refusalMessage(ProgramRefusal refusal, const std::string& name) {
    const auto says = [&](const char* what) { return "File " + name + " " + what + " !"; };
    switch (refusal) {
    case ProgramRefusal::Missing: return says(kTexts.missing);
    case ProgramRefusal::NotText: return says(kTexts.notText);
    case ProgramRefusal::TooLarge: return says(kTexts.tooLarge);
    // None leaves the switch and gives the empty string below.
    case ProgramRefusal::None: break;
    }
    return {};
}

}  // namespace tessaro
