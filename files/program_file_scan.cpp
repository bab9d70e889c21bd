#include "files/program_file_scan.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "device/ascii.h"
#include "disk/file_layer.h"
#include "files/play_loop.h"

namespace tessaro {

namespace {

constexpr long kNumberLimit = 100000;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number that starts at text[at], after blanks when skipBlanks; its end
// is left in at. Nothing when no digit is there, or when the text ends
// inside it and more of the file follows.
std::optional<long> numberAt(const std::string& text, size_t& at, bool skipBlanks, bool last) {
    if (skipBlanks) {
        while (at < text.size() && text[at] == ' ') ++at;
    }
    const size_t start = at;
    long n = 0;
    while (at < text.size() && isDigit(text[at]) && n < kNumberLimit) n = n * 10 + (text[at++] - '0');
    if (at == start || (at == text.size() && !last)) return std::nullopt;
    return n;
}

// Takes what the upper-cased text shows of the two facts.
void scanText(const std::string& text, bool last, ProgramFileFacts& facts) {
    static const std::string dim = "DIM IMAGE", screen = "SCREEN", loop = asciiUpper(kPlayLoopRemark);
    if (text.find(loop) != std::string::npos) facts.closed = true;
    for (size_t found = text.find(dim); found != std::string::npos; found = text.find(dim, found + 1)) {
        size_t end = found + dim.size();
        const std::optional<long> n = numberAt(text, end, false, last);
        if (n && end < text.size() && text[end] == '(') facts.highestImage = std::max(facts.highestImage, *n);
    }
    if (facts.screenMode) return;
    if (const size_t found = text.find(screen); found != std::string::npos) {
        size_t end = found + screen.size();
        if (const std::optional<long> n = numberAt(text, end, true, last)) facts.screenMode = static_cast<int>(*n);
    }
}

}  // namespace

ProgramFileFacts scanProgramFile(FileLayer& files, const std::string& name) {
    constexpr int kBlock = 4096;
    // A word cut by a block's end is found again with the next block.
    constexpr size_t kCarry = 24;
    files.closeFile();
    files.openFile(name, FileMode::Random, kBlock);
    const std::uint64_t length = files.fileLength();
    ProgramFileFacts facts;
    std::string carry;
    for (std::uint64_t at = 0; at < length; at += kBlock) {
        const std::vector<std::uint8_t> block = files.readRecord();
        const size_t used = static_cast<size_t>(std::min<std::uint64_t>(kBlock, length - at));
        const std::string text =
            carry + asciiUpper(std::string(block.begin(), block.begin() + static_cast<long>(used)));
        scanText(text, at + kBlock >= length, facts);
        carry = text.substr(text.size() > kCarry ? text.size() - kCarry : 0);
    }
    files.closeFile();
    return facts;
}

}  // namespace tessaro
