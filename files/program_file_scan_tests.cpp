// The scan of a program file a block is added to, read in blocks of 4096
// bytes: what it finds does not depend on where a block ends, and what a
// BASIC reads (up to an end-of-file mark) is what it measures.

#include "files/program_file_scan.h"

#include <gtest/gtest.h>

#include <string>

#include "disk/file_layer.h"
#include "disk/file_system.h"
#include "tests/support/device/file_fixtures.h"

namespace tessaro {
namespace {

using testing::TempDir;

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
