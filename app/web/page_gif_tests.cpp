/*
 * Checks which stored files count as the frames of an animation, and that input which can't become
 * a GIF is refused with an exact line of text. Shapes are written through a real FileLayer over a
 * temporary folder and then read back by the functions under test. A last check compares the
 * stored way with the buffers' way, byte for byte.
 */
#include "app/web/page_gif.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disk/file_layer.h"
#include "files/exchange/png_exchange.h"
#include "tests/support/device/file_fixtures.h"

namespace tessaro {
namespace {

using testing::TempDir;

// Only the first cell gets the colour, the others stay 0; mode and size are free, so that a test
// can make frames that don't go together.
ShapeCells dotCells(int mode, int cols, int rows, int colour) {
    ShapeCells s{mode, cols, rows, std::vector<uint8_t>(static_cast<std::size_t>(cols) * rows, 0)};
    s.cells[0] = static_cast<uint8_t>(colour);
    return s;
}

// The frames of a stored animation are the names an M save gives them, in
// order, up to the first missing one; any case of their letters will do.
TEST(PageGif, AStoredAnimationIsItsNameAndTheNumberedFilesAfterIt) {
    struct Case {
        const char* base;
        std::vector<std::string> stored;
        std::vector<std::string> frames;
    };
    // SHIP3 is left out because SHIP2 is missing. In the last row the tenth name would be
    // ABCDEF10, but the search has already ended at the missing ABCDEFG1.
    const std::vector<Case> cases{
        {"SHIP", {}, {}},
        {"SHIP", {"SHIP0"}, {}},
        {"SHIP", {"SHIP"}, {"SHIP.VGA"}},
        {"SHIP", {"SHIP", "SHIP0", "SHIP1", "SHIP3"}, {"SHIP.VGA", "SHIP0.VGA", "SHIP1.VGA"}},
        {"SHIP", {"ship", "Ship0"}, {"SHIP.VGA", "SHIP0.VGA"}},
        {"ABCDEFGH", {"ABCDEFGH", "ABCDEFG0", "ABCDEFG1"}, {"ABCDEFGH.VGA", "ABCDEFG0.VGA", "ABCDEFG1.VGA"}},
        {"ABCDEFG", {"ABCDEFG", "ABCDEFG0", "ABCDEF10"}, {"ABCDEFG.VGA", "ABCDEFG0.VGA"}},
    };
    // The folder is made anew for each row, as files left by an earlier row would lengthen the
    // next one's list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        TempDir dir;
        PosixFileSystem fs;
        FileLayer files(dir.path(), fs);
        for (const std::string& name : c.stored) writeShapeFiles(files, name, dotCells(12, 10, 10, 4));
        EXPECT_EQ(storedAnimationNames(files, c.base), c.frames);
    }
}

TEST(PageGif, WhatCannotBeAnAnimationIsSaidInALine) {
    TempDir dir;
    PosixFileSystem fs;
    FileLayer files(dir.path(), fs);
    const auto refusal = [&](const std::string& base) -> std::string {
        try {
            storedAnimationGif(files, base);
        } catch (const ExchangeRefused& e) {
            return e.what();
        }
        // Reached when nothing was refused; the empty text then fails the comparison with the
        // expected message.
        return "";
    };
    EXPECT_EQ(refusal("NONE"), "NONE.VGA is not stored");
    writeShapeFiles(files, "MIX", dotCells(12, 10, 10, 4));
    writeShapeFiles(files, "MIX0", dotCells(13, 10, 10, 4));
    EXPECT_EQ(refusal("MIX"),
              "MIX0.VGA is a shape of mode 13 and MIX.VGA of mode 12; the frames of one picture are of one mode");
    testing::put(dir.path(), "BAD.VGA", "not a shape");
    EXPECT_EQ(refusal("bad"), "Invalid data file ! BAD.VGA is not a whole shape data file");
    EXPECT_EQ(refusal("SHIP.X"), "shape name 'SHIP.X' is not 1 to 8 letters and digits");
    try {
        buffersGif({});
        ADD_FAILURE() << "no frames made a GIF";
    } catch (const ExchangeRefused& e) {
        EXPECT_STREQ(e.what(), "The buffers are empty !");
    }
    writeShapeFiles(files, "ONE", dotCells(12, 10, 10, 4));
    // The shape is called ONE.VGA on one side and buffer 1 on the other, so this also holds the
    // names out of the GIF's bytes.
    EXPECT_EQ(storedAnimationGif(files, "one"), buffersGif({dotCells(12, 10, 10, 4)}))
        << "a stored shape and the same painted buffer give one GIF";
}

}  // namespace
}  // namespace tessaro
