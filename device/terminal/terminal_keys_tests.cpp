#include "device/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "device/keys.h"

namespace tessaro {
namespace {

// Bytes as a terminal sends them; '|' stands for a pause longer than any
// read waits. After the last byte the input ends.
struct ScriptedBytes {
    explicit ScriptedBytes(const std::string& script) : bytes(script.begin(), script.end()) {}
    ByteRead operator()(int) {
        if (bytes.empty()) return {ByteRead::Kind::End};
        const char c = bytes.front();
        bytes.pop_front();
        if (c == '|') return {ByteRead::Kind::Nothing};
        return {ByteRead::Kind::Byte, static_cast<unsigned char>(c)};
    }
    std::deque<char> bytes;
};

// Every key the bytes make until the input ends ("" for a poll that found
// none).
std::vector<std::string> keysOf(const std::string& script) {
    ScriptedBytes source(script);
    const ByteSource read = [&source](int timeoutMs) { return source(timeoutMs); };
    TerminalKeyDecoder decoder;
    std::vector<std::string> keys;
    for (int guard = 0; guard < 100; ++guard) {
        const auto key = decoder.next(read, 0);
        if (!key) return keys;
        keys.push_back(*key);
    }
    ADD_FAILURE() << "the input never ended";
    return keys;
}

const std::string kEsc = ordinaryKey(kKeyEsc);
const std::string kEnter = ordinaryKey(kKeyEnter);
const std::string kUp = extendedKey(kScanUp);
const std::string kDown = extendedKey(kScanDown);

TEST(TerminalKeys, SequencesBecomeTheOldKeys) {
    struct Case {
        std::string bytes;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases{
        {"\x1b[A", {kUp}},
        {"\x1bOA", {kUp}},
        {"\x1b[B", {kDown}},
        {"\x1bOB", {kDown}},
        {"\x1b[1;2A", {kUp}},  // with Shift
        {"\x1b[C\x1b[D", {extendedKey(kScanRight), extendedKey(kScanLeft)}},
        {"\x1b[H\x1b[F\x1b[1~\x1b[4~",
         {extendedKey(kScanHome), extendedKey(kScanEnd), extendedKey(kScanHome), extendedKey(kScanEnd)}},
        {"\x1b[5~\x1b[6~\x1b[2~\x1b[3~",
         {extendedKey(kScanPgUp), extendedKey(kScanPgDn), extendedKey(kScanIns), extendedKey(kScanDel)}},
        {"\x1bOP\x1b[15~\x1b[17~\x1b[21~",
         {extendedKey(functionKeyScan(1)),
          extendedKey(functionKeyScan(5)),
          extendedKey(functionKeyScan(6)),
          extendedKey(functionKeyScan(10))}},
        {"\r\n", {kEnter, kEnter}},
        {"\x7f", {ordinaryKey(kKeyBackspace)}},
        {"q\x1a", {"q", ordinaryKey(controlKey('Z'))}},
    };
    for (const Case& c : cases) EXPECT_EQ(keysOf(c.bytes), c.keys) << testing::PrintToString(c.bytes);
}

// An Esc is Esc when nothing follows it in time, when the input ends after
// it, or when what follows begins no sequence; that byte is a key of its own.
TEST(TerminalKeys, ALoneEscIsToldApartFromASequence) {
    struct Case {
        std::string bytes;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases{
        {"\x1b", {kEsc}},
        {"\x1b|", {kEsc}},
        {"\x1b|[A", {kEsc, "[", "A"}},
        {"\x1bx", {kEsc, "x"}},
        {"\x1b\r", {kEsc, kEnter}},
        {"\x1b\x1b[B", {kEsc, kDown}},
        {"|\x1b", {"", kEsc}},
    };
    for (const Case& c : cases) EXPECT_EQ(keysOf(c.bytes), c.keys) << testing::PrintToString(c.bytes);
}

// A sequence no key of the editor sends, or one cut short, is no key at all.
TEST(TerminalKeys, UnknownOrBrokenSequencesAreDropped) {
    struct Case {
        std::string bytes;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases{
        {"\x1b[99~", {""}},
        {"\x1b[Z", {""}},
        {"\x1bO5~", {""}},
        {"\x1b[", {""}},
        {"\x1b[1|A", {"", "A"}},
        {"\x1b[200~x", {"", "x"}},
        {"\x1b[11111111111111111111A", {"", "1", "1", "1", "A"}},  // dropped at 17 bytes
    };
    for (const Case& c : cases) EXPECT_EQ(keysOf(c.bytes), c.keys) << testing::PrintToString(c.bytes);
}

}  // namespace
}  // namespace tessaro
