// The scan of a program file a block is added to, read in blocks of 4096
// bytes: what it finds does not depend on where a block ends, and what a
// BASIC reads (up to an end-of-file mark) is what it measures.

#include "files/program_file_scan.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "disk/file_layer.h"
#include "disk/file_system.h"
#include "tests/support/device/file_fixtures.h"

namespace tessaro {
namespace {

using testing::TempDir;
using namespace std::string_literals;

ProgramFileFacts scanned(const std::string& text) {
    TempDir dir;
    testing::make(dir.path(), {{"SHIP.BAS", text}});
    PosixFileSystem fs;
    FileLayer files(dir.path(), fs);
    return scanProgramFile(files, "SHIP.BAS");
}

// Each word the scan looks for, and a line end, at every offset round the
// end of the first block.
TEST(ProgramFileScan, WordsAcrossTheEndOfABlockAreFound) {
    for (int shift = -30; shift <= 30; ++shift) {
        SCOPED_TRACE(shift);
        const std::string head = "10 SCREEN 9\r\n", filler(4096 + shift - head.size(), 'x');
        const ProgramFileFacts facts =
            scanned(head + "20 Rem " + filler + "\r\n30 DIM IMAGE12( 5)\r\n40 Rem Play loop: here\r\n65000 END\r\n");
        EXPECT_TRUE(facts.text);
        EXPECT_TRUE(facts.numbered);
        EXPECT_EQ(facts.screenMode, 9);
        EXPECT_EQ(facts.highestImage, 12);
        EXPECT_TRUE(facts.closed);
        EXPECT_EQ(facts.memory.highestLineNumber(), 65000);
        EXPECT_TRUE(facts.endsInLineBreak);
        // A CR LF cut by the block's end is one line end: the lines stay numbered.
        const std::string cut(4095 + (shift & 1) - head.size() - 3, 'y');
        const ProgramFileFacts split = scanned(head + "20 " + cut + "\r\n30 SCREEN 7\r\n");
        EXPECT_TRUE(split.numbered);
        EXPECT_EQ(split.memory.highestLineNumber(), 30);
    }
}

// Each thing the scan looks for starts at every offset from 4086 to 4100, so
// that the first block's end cuts it at each of its bytes or just misses it.
// The text before it is one numbered remark of x's, then "20 ".
TEST(ProgramFileScan, WhatIsFoundDoesNotDependOnWhereTheBlockEnds) {
    struct Case {
        const char* what;
        std::string word;
        std::function<void(const ProgramFileFacts&, std::size_t at)> check;
    };
    const std::vector<Case> cases{
        {"SCREEN",
         "SCREEN   12\r\n",
         [](const ProgramFileFacts& f, std::size_t) {
             EXPECT_EQ(f.screenMode, 12);
             EXPECT_TRUE(f.numbered);
         }},
        {"the first SCREEN only",
         "SCREEN 7: SCREEN 9\r\n30 SCREEN 1\r\n",
         [](const ProgramFileFacts& f, std::size_t) { EXPECT_EQ(f.screenMode, 7); }},
        {"DIM IMAGE",
         "DIM IMAGE3(5): dim image41( 5): DIM IMAGE99 (5)\r\n",
         [](const ProgramFileFacts& f, std::size_t) { EXPECT_EQ(f.highestImage, 41); }},
        {"the play loop", "rem play loop\r\n", [](const ProgramFileFacts& f, std::size_t) { EXPECT_TRUE(f.closed); }},
        {"a line number",
         "END\r\n64999 END\r\n",
         [](const ProgramFileFacts& f, std::size_t) {
             EXPECT_TRUE(f.numbered);
             EXPECT_EQ(f.memory.highestLineNumber(), 64999);
         }},
        {"a line without a number",
         "END\r\nEND\r\n",
         [](const ProgramFileFacts& f, std::size_t) {
             EXPECT_TRUE(f.text);
             EXPECT_FALSE(f.numbered);
         }},
        {"a CR LF",
         "END\r\n\r\n30 END",
         [](const ProgramFileFacts& f, std::size_t) {
             EXPECT_TRUE(f.numbered);
             EXPECT_EQ(f.memory.highestLineNumber(), 30);
             EXPECT_FALSE(f.endsInLineBreak);
         }},
        {"the end-of-file mark",
         "END\r\n\x1a\x1a\r\n\0\0"s,
         [](const ProgramFileFacts& f, std::size_t at) {
             EXPECT_TRUE(f.text);
             EXPECT_EQ(f.textLength, at + 5);
             EXPECT_TRUE(f.endsInLineBreak);
         }},
        {"text after the end-of-file mark",
         "END\x1a"s + "30 END\r\n",
         [](const ProgramFileFacts& f, std::size_t) { EXPECT_FALSE(f.text); }},
        {"a control byte", "EN\x01"s + "D\r\n", [](const ProgramFileFacts& f, std::size_t) { EXPECT_FALSE(f.text); }},
        {"a zero byte", "EN\0D\r\n"s, [](const ProgramFileFacts& f, std::size_t) { EXPECT_FALSE(f.text); }},
        // Only a file's first byte marks a tokenised or protected program.
        {"a byte 255 past the first",
         "PRINT \"\xff\xfe\"\r\n",
         [](const ProgramFileFacts& f, std::size_t) {
             EXPECT_TRUE(f.text);
             EXPECT_TRUE(f.numbered);
         }},
    };
    for (const Case& c : cases) {
        for (std::size_t at = 4086; at <= 4100; ++at) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(at));
            const std::string remark = "10 REM " + std::string(at - 7 - 2 - 3, 'x') + "\r\n20 ";
            ASSERT_EQ(remark.size(), at);
            c.check(scanned(remark + c.word), at);
        }
    }
}

TEST(ProgramFileScan, TheTextEndsAtTheFirstEndOfFileMark) {
    const ProgramFileFacts marked = scanned("10 SCREEN 7\r\n20 END\r\n\x1a\x1a");
    EXPECT_TRUE(marked.text);
    EXPECT_EQ(marked.textLength, 21u);
    EXPECT_TRUE(marked.endsInLineBreak);
    const ProgramFileFacts unended = scanned("screen 7\r\nend\x1a");
    EXPECT_EQ(unended.textLength, 13u);
    EXPECT_FALSE(unended.endsInLineBreak);
    EXPECT_FALSE(unended.numbered);
    EXPECT_FALSE(scanned("10 SCREEN 7\r\n\x1a"
                         "20 END\r\n")
                     .text);
    EXPECT_FALSE(scanned("").numbered);
}

}  // namespace
}  // namespace tessaro
