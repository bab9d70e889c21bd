#include "files/program_file_scan.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "device/ascii.h"
#include "disk/file_layer.h"
#include "files/play_loop.h"

namespace tessaro {

namespace {

constexpr long kNumberLimit = 100000;
// Longer than any line a BASIC of the time takes, and than a line of a
// text: a file with one is taken for something else.
constexpr std::size_t kLongestLine = 64 * 1024;
constexpr char kEndOfFile = 0x1A;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The bytes a program text may hold besides printable ones: tab, line
// ends and form feed.
bool isTextByte(unsigned char c) {
    return c >= 32 || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// What may follow the end-of-file mark: more of them, line ends, blanks and
// the zeros of a padded last record.
bool isAfterEnd(unsigned char c) {
    return c == kEndOfFile || c == '\n' || c == '\r' || c == ' ' || c == 0;
}

// The number that starts at text[at], after blanks when skipBlanks; its end
// is left in at. Nothing when no digit is there.
std::optional<long> numberAt(std::string_view text, size_t& at, bool skipBlanks) {
    if (skipBlanks) {
        while (at < text.size() && text[at] == ' ') ++at;
    }
    const size_t start = at;
    long n = 0;
    while (at < text.size() && isDigit(text[at]) && n < kNumberLimit) n = n * 10 + (text[at++] - '0');
    if (at == start) return std::nullopt;
    return n;
}

// Takes one line of the text into the facts.
void scanLine(std::string_view original, ProgramFileFacts& facts, bool& anyLine) {
    size_t start = 0;
    while (start < original.size() && isBlank(original[start])) ++start;
    if (start == original.size()) return;
    if (!anyLine) facts.numbered = true;
    anyLine = true;
    size_t at = start;
    if (!numberAt(original, at, false)) facts.numbered = false;
    static const std::string dim = "DIM IMAGE", screen = "SCREEN", loop = asciiUpper(kPlayLoopRemark);
    const std::string text = asciiUpper(std::string(original));
    if (text.find(loop) != std::string::npos) facts.closed = true;
    for (size_t found = text.find(dim); found != std::string::npos; found = text.find(dim, found + 1)) {
        size_t end = found + dim.size();
        const std::optional<long> n = numberAt(text, end, false);
        if (n && end < text.size() && text[end] == '(') facts.highestImage = std::max(facts.highestImage, *n);
    }
    if (facts.screenMode) return;
    if (const size_t found = text.find(screen); found != std::string::npos) {
        size_t end = found + screen.size();
        if (const std::optional<long> n = numberAt(text, end, true)) facts.screenMode = static_cast<int>(*n);
    }
}

// Splits the bytes of a file into lines (CR LF, CR or LF ends one) as they
// come in blocks, stopping at the end-of-file mark, and checks that the
// file is program text.
class LineReader {
public:
    explicit LineReader(ProgramFileFacts& facts) : facts_(facts) {}

    void take(std::string_view bytes) {
        for (const char c : bytes) {
            if (!facts_.text) return;
            const auto u = static_cast<unsigned char>(c);
            if (ended_) {
                if (!isAfterEnd(u)) facts_.text = false;
                continue;
            }
            if (facts_.textLength == 0 && (u == 0xFF || u == 0xFE)) facts_.text = false;  // tokenised, protected
            if (c == kEndOfFile) {
                ended_ = true;
                continue;
            }
            if (!isTextByte(u)) facts_.text = false;
            ++facts_.textLength;
            facts_.endsInLineBreak = c == '\n' || c == '\r';
            if (c == '\n' && lastWasCr_) {
                lastWasCr_ = false;
                continue;
            }
            lastWasCr_ = c == '\r';
            if (c == '\n' || c == '\r') {
                endLine();
            } else if (line_.size() == kLongestLine) {
                facts_.text = false;
            } else {
                line_ += c;
            }
        }
    }

    void finish() {
        if (!line_.empty()) endLine();
        if (!facts_.text) facts_.numbered = false;
    }

private:
    void endLine() {
        scanLine(line_, facts_, anyLine_);
        // Only a numbered file is held to GW-BASIC's memory.
        if (facts_.numbered) facts_.memory.addLine(line_);
        line_.clear();
    }

    ProgramFileFacts& facts_;
    std::string line_;
    bool ended_ = false, lastWasCr_ = false, anyLine_ = false;
};

}  // namespace

ProgramFileFacts scanProgramFile(FileLayer& files, const std::string& name) {
    constexpr int kBlock = 4096;
    files.closeFile();
    files.openFile(name, FileMode::Random, kBlock);
    const std::uint64_t length = files.fileLength();
    ProgramFileFacts facts;
    if (length > kLargestProgramFile) {
        facts.tooLarge = true;
        facts.text = false;
        files.closeFile();
        return facts;
    }
    LineReader reader(facts);
    for (std::uint64_t at = 0; at < length && facts.text; at += kBlock) {
        const std::vector<std::uint8_t> block = files.readRecord();
        const size_t used = static_cast<size_t>(std::min<std::uint64_t>(kBlock, length - at));
        reader.take(std::string_view(reinterpret_cast<const char*>(block.data()), used));
    }
    reader.finish();
    files.closeFile();
    return facts;
}

ProgramFileFacts scanProgramText(std::span<const std::uint8_t> bytes) {
    ProgramFileFacts facts;
    if (bytes.size() > kLargestProgramFile) {
        facts.tooLarge = true;
        facts.text = false;
        return facts;
    }
    LineReader reader(facts);
    reader.take(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    reader.finish();
    return facts;
}

}  // namespace tessaro
