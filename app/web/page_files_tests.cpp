/*
 * Runs the page's file functions against real temporary folders and compares the answers and the
 * folder's whole listing with what is expected. Names are checked first, then storing, replacing,
 * deleting and the way from picture to shape and back. Where a disk error is needed, a
 * FaultyFileSystem fails a chosen call while the FileLayer keeps a working one, so the fault
 * strikes the write or the removal and not the lookup before it. Helpers build a valid data file,
 * patterned shapes and the pixels a browser would deliver.
 */
#include "app/web/page_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "disk/file_layer.h"
#include "files/exchange/png_exchange.h"
#include "tests/support/device/faulty_file_system.h"
#include "tests/support/device/file_fixtures.h"

namespace tessaro {
namespace {

using testing::Call;
using testing::FaultyFileSystem;
using testing::Listing;
using testing::listing;
using testing::TempDir;

// Checks the kind, the base and the stored extension together, through storedName.
TEST(PageFiles, AChosenFilesNameGivesTheShapesName) {
    struct Case {
        const char* fileName;
        ChosenKind kind;
        const char* stored;
    };
    // The fifth name loses its hyphen and space to become MYSPACESHIP2024, of which the first
    // eight characters stay. The last shows that an inner dot is dropped and does not end the
    // name.
    const Case cases[] = {
        {"ship.vga", ChosenKind::DataFile, "SHIP.VGA"},
        {"SHIP.VGA", ChosenKind::DataFile, "SHIP.VGA"},
        {"rocket.bas", ChosenKind::ProgramFile, "ROCKET.BAS"},
        {"ship (1).VGA", ChosenKind::DataFile, "SHIP1.VGA"},
        {"my-space ship 2024.png", ChosenKind::Picture, "MYSPACES.VGA"},
        {"a.b.png", ChosenKind::Picture, "AB.VGA"},
    };
    for (const Case& c : cases) {
        const ChosenFile f = chosenFile(c.fileName);
        EXPECT_EQ(f.kind, c.kind) << c.fileName;
        EXPECT_EQ(f.storedName(), c.stored) << c.fileName;
    }
    // The first two fail by their extension; the other three have a good extension but leave an
    // empty base, the last because Greek letters have no plain spelling.
    for (const char* refused : {"ship.txt", "ship", "(-).vga", ".vga", "\xce\xb1\xce\xb2.png"})
        EXPECT_THROW(chosenFile(refused), ExchangeRefused) << refused;
}

// Accented Latin letters are spelt plain, letters of other scripts left
// out, and a name that is not the file's own in capitals is said.
TEST(PageFiles, AChosenFilesNameIsSpeltPlainAndSaidWhenChanged) {
    struct Case {
        const char* fileName;
        const char* base;
        const char* note;
    };
    // Names are given as UTF-8 bytes. Some literals are split because a hex escape takes in each
    // hex digit that follows: without the split, the e after \x9f would be read as part of the
    // escape.
    const Case cases[] = {
        {"ship.vga", "SHIP", ""},
        {"SHIP.VGA", "SHIP", ""},
        {"\xc3\xa9l\xc3\xa8ve.vga",
         "ELEVE",
         "'\xc3\xa9l\xc3\xa8ve.vga' is named ELEVE here: a shape's name is up to 8 letters A to Z and digits."},
        {"Stra\xc3\x9f"
         "e.bas",
         "STRASSE",
         "'Stra\xc3\x9f"
         "e.bas' is named STRASSE here: a shape's name is up to 8 letters A to Z and digits."},
        {"\xc3\x86sop \xc5\x81\xc3\xb3"
         "d\xc5\xba.png",
         "AESOPLOD",
         "'\xc3\x86sop \xc5\x81\xc3\xb3"
         "d\xc5\xba.png' is named AESOPLOD here: a shape's name is up to 8 letters A to Z "
         "and digits."},
        {"ship (1).vga",
         "SHIP1",
         "'ship (1).vga' is named SHIP1 here: a shape's name is up to 8 letters A to Z and digits."},
        {"\xd0\xba\xd0\xbe\xd1\x82 cat.vga",
         "CAT",
         "'\xd0\xba\xd0\xbe\xd1\x82 cat.vga' is named CAT here: a shape's name is up to 8 letters A to Z and digits."},
    };
    for (const Case& c : cases) {
        // The note is made from the same ChosenFile as the base, so the two are seen to agree; an
        // empty note means that only the case changed.
        const ChosenFile f = chosenFile(c.fileName);
        EXPECT_EQ(f.base, c.base) << c.fileName;
        EXPECT_EQ(renamedNote(f), c.note) << c.fileName;
    }
}

// The page's messages quote a name with its letters as typed, whatever the
// script, and escape what could break the line or the quotes.
TEST(PageFiles, RefusedNamesAreQuotedWithTheirLetters) {
    struct Case {
        const char* fileName;
        const char* message;
    };
    // The \xff is no UTF-8 and shows as the replacement character. The last name has 40 accented
    // letters and ".txt", 44 characters: the first 40 are quoted, and the extension gives way to
    // the dots.
    const Case cases[] = {
        {"\xc3\xa9l\xc3\xa8ve.txt", "'\xc3\xa9l\xc3\xa8ve.txt' is not a shape file (.VGA, .BAS) or a picture (.PNG)"},
        {"\xce\xb1\xce\xb2.vga", "'\xce\xb1\xce\xb2.vga' has no letters or digits to name the shape by"},
        {"it's\\\x01.txt", "'it\\'s\\\\\\x01.txt' is not a shape file (.VGA, .BAS) or a picture (.PNG)"},
        {"\xff.txt", "'\xef\xbf\xbd.txt' is not a shape file (.VGA, .BAS) or a picture (.PNG)"},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.txt",
         "'\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "...' is not a shape file (.VGA, .BAS) or a picture (.PNG)"},
    };
    for (const Case& c : cases) {
        // The wording matters here and not only the type, so the exception is caught by hand; a
        // name that is accepted must then be failed explicitly.
        try {
            chosenFile(c.fileName);
            ADD_FAILURE() << c.fileName << " was taken";
        } catch (const ExchangeRefused& e) {
            EXPECT_STREQ(e.what(), c.message) << c.fileName;
        }
    }
}

TEST(PageFiles, LoadKeysAreTheLoadCommandAsTyped) {
    // The first Enter answers the question after L, the second ends the name.
    const std::vector<std::string> expected{"L", "\r", "S", "H", "I", "P", "\r"};
    EXPECT_EQ(loadKeys("SHIP"), expected);
}

TEST(PageFiles, AStoredFileIsWholeOrTheOldOneStays) {
    TempDir dir;
    PosixFileSystem fs;
    FileLayer files(dir.path(), fs);
    const std::vector<std::uint8_t> bytes{'r', 'e', 'm'};
    EXPECT_FALSE(isStored(files, chosenFile("ship.bas")));
    // Stored under the name in capitals, though the file was chosen in small letters.
    EXPECT_EQ(storeChosenFile(files, fs, dir.path(), chosenFile("ship.bas"), bytes), "");
    const Listing stored{{"SHIP.BAS", "rem"}};
    EXPECT_EQ(listing(dir.path()), stored);
    EXPECT_TRUE(isStored(files, chosenFile("Ship.BAS")));

    // The first write fails as on a full disk. Only the store goes through this file system; the
    // lookup in files still uses the working one.
    FaultyFileSystem full;
    full.failAt(Call::Write, 1, ENOSPC);
    const std::string refused =
        storeChosenFile(files, full, dir.path(), chosenFile("ship.bas"), std::vector<std::uint8_t>{'9'});
    EXPECT_EQ(refused, "SHIP.BAS was not stored: Disk full");
    // The whole listing is compared, so a damaged old file or a leftover part of the new one would
    // both fail.
    EXPECT_EQ(listing(dir.path()), stored);
}

TEST(PageFiles, AFileStoredAgainReplacesTheOneOfItsNameInAnyCase) {
    TempDir dir;
    testing::put(dir.path(), "rocket.bas", "old");
    PosixFileSystem fs;
    FileLayer files(dir.path(), fs);
    // The stored name is in small letters and the chosen one in capitals: the lookup must ignore
    // case.
    EXPECT_TRUE(isStored(files, chosenFile("ROCKET.BAS")));
    EXPECT_EQ(storeChosenFile(files, fs, dir.path(), chosenFile("ROCKET.BAS"), std::vector<std::uint8_t>{'n'}), "");
    // One entry, in its old spelling and with the new byte: the file was replaced, and no second
    // one was made beside it.
    const Listing replaced{{"rocket.bas", "n"}};
    EXPECT_EQ(listing(dir.path()), replaced);
}

TEST(PageFiles, APictureBecomesAStoredShapeAndComesBackAsOne) {
    TempDir dir;
    PosixFileSystem fs;
    FileLayer files(dir.path(), fs);
    DecodedPicture picture;
    picture.width = 12;
    picture.height = 10;
    // All zero is transparent black; the loop below sets each fourth byte, the alpha, and so makes
    // the picture opaque.
    picture.rgba.assign(12 * 10 * 4, 0);
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
    // One white pixel at (2, 1).
    for (int k = 0; k < 3; ++k) picture.rgba[(1 * 12 + 2) * 4 + k] = 255;
    ASSERT_EQ(importPicture(files, "DOT", picture, 12), "");
    const IndexedImage back = storedShapePicture(files, "DOT", 1);
    ASSERT_EQ(back.width, 12);
    ASSERT_EQ(back.height, 10);
    // Row 1, column 2 of a 12 wide picture is pixel 14. White comes back as colour 15, and the
    // black around it as 0.
    EXPECT_EQ(back.pixels[1 * 12 + 2], 15);
    EXPECT_EQ(back.pixels[0], 0);

    EXPECT_NE(importPicture(files, "DOT", picture, 12), "") << "an existing shape is never overwritten";
    // 90 columns are more than the 80 that mode 12 takes.
    picture.width = 90;
    EXPECT_NE(importPicture(files, "WIDE", picture, 12), "");
    // The failed read of a shape that is not there must arrive as ExchangeRefused, not as a
    // DeviceError.
    EXPECT_THROW(storedShapePicture(files, "NONE", 1), ExchangeRefused);
}

// Goes by the string's length, so zero bytes inside it are carried over.
std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// The data file the save writes for a small shape.
std::string savedDataFile() {
    TempDir dir;
    PosixFileSystem fs;
    FileLayer files(dir.path(), fs);
    // Mode 12, 12 columns by 10 rows, which makes the 120 cells.
    ShapeCells cells{12, 12, 10, std::vector<uint8_t>(120, 0)};
    // Cell 13 is the second of the second row, 12 cells to a row, so the shape is not all
    // background.
    cells.cells[13] = 14;
    writeShapeFiles(files, "S", cells);
    return testing::contentsOf(dir.path() / "S.VGA");
}

// Each chosen file is checked before it is stored: one the load or a save
// would refuse is not stored, a stored one of its name stays as it was, and
// the message says why, in the editor's words where it has them.
TEST(PageFiles, AChosenFileTheEditorWouldRefuseIsNotStored) {
    const std::string good = savedDataFile();
    // Differs from the good file in its first two bytes only, so the refusal can come from nothing
    // else.
    std::string noMode = good;
    noMode[0] = 0;
    noMode[1] = 0x43;  // 17152 and mode 0
    // 20 MB, enough to be refused by size when it is offered as a program.
    std::string random(20 << 20, '\0');
    // A fixed start makes the bytes the same at each run. The state wraps at 32 bits, and its top
    // byte is used because the low bits of such a generator repeat soon.
    std::uint32_t state = 27;
    for (char& c : random) c = static_cast<char>((state = state * 1664525u + 1013904223u) >> 24);
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // The random bytes are neither small nor text, and as a program they are refused for size; the
    // 5 MB of spaces are plain text, so size alone refuses them. One program has text after a
    // 0x1A, which makes it no text. The literal with a zero byte needs its length given, or the
    // string would end there.
    const Case cases[] = {
        {"SHIP.VGA", "", "Invalid data file ! SHIP.VGA is empty: it was not stored."},
        {"SHIP.VGA", good.substr(0, 14), "Invalid data file ! SHIP.VGA was not stored."},
        {"SHIP.VGA", noMode, "Invalid data file ! SHIP.VGA was not stored."},
        {"SHIP.VGA", "Rem The Tessaro Version 2.0\r\n", "Invalid data file ! SHIP.VGA was not stored."},
        {"SHIP.VGA", random, "Invalid data file ! SHIP.VGA was not stored."},
        {"SHIP.BAS", "", "SHIP.BAS is empty: it was not stored."},
        {"SHIP.BAS", std::string("\xFF\x1A\x80\x00\x0A rem", 8), "File SHIP.BAS is not text: it was not stored."},
        {"SHIP.BAS",
         "10 REM\r\n\x1A"
         "20 REM\r\n",
         "File SHIP.BAS is not text: it was not stored."},
        {"SHIP.BAS", random, "File SHIP.BAS is too large: it was not stored."},
        {"SHIP.BAS", std::string(5 << 20, ' '), "File SHIP.BAS is too large: it was not stored."},
    };
    // Each case runs twice: into an empty folder, which must stay empty, and into one that holds
    // both names already.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.bytes.size()) + " bytes");
        TempDir dir;
        PosixFileSystem fs;
        FileLayer files(dir.path(), fs);
        EXPECT_EQ(storeChosenFile(files, fs, dir.path(), chosenFile(c.name), bytesOf(c.bytes)), c.message);
        EXPECT_EQ(listing(dir.path()), Listing{});
        // Spelt in another case than the upload, so that a store let through by mistake would
        // replace them.
        testing::put(dir.path(), "ship.vga", good);
        testing::put(dir.path(), "Ship.bas", "10 REM\r\n");
        const Listing before = listing(dir.path());
        EXPECT_EQ(storeChosenFile(files, fs, dir.path(), chosenFile(c.name), bytesOf(c.bytes)), c.message);
        EXPECT_EQ(listing(dir.path()), before) << "the stored file of its name stays";
    }
    // The other side of the check: what the editor would accept is stored byte for byte.
    TempDir dir;
    PosixFileSystem fs;
    FileLayer files(dir.path(), fs);
    EXPECT_EQ(storeChosenFile(files, fs, dir.path(), chosenFile("ship.vga"), bytesOf(good)), "");
    // A 0x1A as the very last byte is accepted, unlike the one with text after it above.
    EXPECT_EQ(storeChosenFile(files, fs, dir.path(), chosenFile("ship.bas"), bytesOf("defint a-z\r\n\x1A")), "");
    const Listing stored{{"SHIP.VGA", good}, {"SHIP.BAS", "defint a-z\r\n\x1A"}};
    EXPECT_EQ(listing(dir.path()), stored);
}

// A stored file is removed by its name as listed; nothing else is, and a
// name not stored is refused.
TEST(PageFiles, AStoredFileIsDeletedByItsName) {
    TempDir dir;
    testing::put(dir.path(), "Ship.VGA", "a");
    testing::put(dir.path(), "SHIP.BAS", "b");
    PosixFileSystem fs;
    FileLayer files(dir.path(), fs);
    // Stored as Ship.VGA: a name that differs only in case is not enough to delete it.
    EXPECT_EQ(deleteStoredFile(files, fs, dir.path(), "SHIP.VGA"), "SHIP.VGA is not stored.");
    EXPECT_EQ(deleteStoredFile(files, fs, dir.path(), "../SHIP.BAS"), "../SHIP.BAS is not stored.");
    EXPECT_EQ(deleteStoredFile(files, fs, dir.path(), "Ship.VGA"), "");
    const Listing left{{"SHIP.BAS", "b"}};
    EXPECT_EQ(listing(dir.path()), left);

    // An open file makes the deletion refuse before it looks at the folder.
    files.openFile("SHIP.BAS", FileMode::Random, 1);
    EXPECT_EQ(deleteStoredFile(files, fs, dir.path(), "SHIP.BAS"),
              "SHIP.BAS was not deleted: the editor is using the files.");
    // Closed again, or the next call would be refused for the open file and never reach the
    // failing removal.
    files.closeFile();
    FaultyFileSystem refusing;
    // The removal itself fails: the answer must not be empty, and the file must still be listed.
    refusing.failAt(Call::Unlink, 1, EACCES);
    EXPECT_NE(deleteStoredFile(files, refusing, dir.path(), "SHIP.BAS"), "");
    EXPECT_EQ(listing(dir.path()), left);
    EXPECT_EQ(deleteStoredFile(files, fs, dir.path(), "SHIP.BAS"), "");
    EXPECT_EQ(listing(dir.path()), Listing{});
}

// A shape whose neighbouring cells all differ: no picture of it is made of
// larger squares than its cells.
ShapeCells patternCells(int requestedMode, int cols, int rows) {
    // The remainder by this count keeps each cell number within the colours of the mode.
    const int colours = requestedMode == 13 ? 256 : requestedMode == 1 ? 4 : 16;
    // A shape asked for in mode 1 is held as mode 7, while its cells still use only four colours.
    ShapeCells s{requestedMode == 1 ? 7 : requestedMode, cols, rows, {}};
    // Row by row, counted from 1. The first cell is 5 + 11 + 3 = 19, which is colour 3 of 16; the
    // one to its right is 10 + 11 + 6 = 27, colour 11.
    for (int y = 1; y <= rows; ++y)
        for (int x = 1; x <= cols; ++x) s.cells.push_back(static_cast<uint8_t>((x * 5 + y * 11 + x * y * 3) % colours));
    return s;
}

// The picture as the browser's decoder hands it to the page: colours only.
DecodedPicture asTheBrowserDecodesIt(const IndexedImage& image) {
    DecodedPicture picture;
    picture.width = image.width;
    picture.height = image.height;
    // The palette number is lost here, as only red, green, blue and full opacity are passed on;
    // the import has to find the number again from the colour.
    for (const uint8_t n : image.pixels) {
        const Rgb c = image.palette[n];
        picture.rgba.insert(picture.rgba.end(), {c.r, c.g, c.b, 255});
    }
    return picture;
}

// The page's own download (8 pixels a cell) and --export's pictures at any
// scale, uploaded, come back as the shape's colours, in the narrow and wide
// modes and odd sizes; the picture of the stored shape is the one uploaded.
TEST(PageFiles, AnEnlargedPictureUploadedIsTheShapeItShows) {
    struct Case {
        int mode, cols, rows, scale;
    };
    // Scales run from 1, where a pixel is a cell, to 16. At 8 pixels a cell, 25 columns make a
    // picture 200 wide, far more than the 80 columns a shape can have, so the import must
    // recognise the enlargement.
    const Case cases[] = {
        {12, 25, 25, 8},
        {12, 10, 10, 8},
        {12, 80, 80, 16},
        {12, 40, 40, 2},
        {12, 27, 13, 1},
        {13, 80, 50, 16},
        {13, 11, 13, 8},
        {13, 33, 21, 2},
        {7, 17, 11, 8},
        {7, 80, 50, 1},
        {1, 11, 17, 16},
        {1, 25, 25, 2},
        {1, 10, 50, 8},
        {9, 79, 10, 16},
        {8, 13, 80, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", " + std::to_string(c.cols) + " x " + std::to_string(c.rows) +
                     " at " + std::to_string(c.scale) + " pixels a cell");
        TempDir dir;
        PosixFileSystem fs;
        FileLayer files(dir.path(), fs);
        const ShapeCells cells = patternCells(c.mode, c.cols, c.rows);
        const IndexedImage picture = shapePicture(cells, c.scale);
        ASSERT_EQ(importPicture(files, "UP", asTheBrowserDecodesIt(picture), c.mode), "");
        // Drawn at the scale of the upload, so that sizes and pixels can be compared directly.
        const IndexedImage back = storedShapePicture(files, "UP", c.scale);
        EXPECT_EQ(back.width, picture.width);
        EXPECT_EQ(back.height, picture.height);
        // Mode 13 holds some colours twice: a picture of colours takes the
        // lowest number of each, so the colours are what comes back.
        EXPECT_EQ(asTheBrowserDecodesIt(back).rgba, asTheBrowserDecodesIt(picture).rgba);
    }
}

// A picture that is almost an enlargement (one pixel of one square
// differs) is no enlargement: one that fits is read one pixel a cell, a
// larger one refused, as before; so is a picture of one pixel.
TEST(PageFiles, APictureAlmostAnEnlargementIsReadAsItIs) {
    TempDir dir;
    PosixFileSystem fs;
    FileLayer files(dir.path(), fs);
    // 20 cells at 2 pixels make 40 x 40, a size that is also a valid shape at one pixel a cell.
    DecodedPicture fits = asTheBrowserDecodesIt(shapePicture(patternCells(12, 20, 20), 2));
    // Pixel 39 * 40 + 39 = 1599 is the last one. With its red inverted it no longer matches the
    // other three of its square.
    fits.rgba[(39 * 40 + 39) * 4] ^= 0xFF;  // the last pixel's red
    ASSERT_EQ(importPicture(files, "FITS", fits, 12), "");
    // 40 columns and not 20: the picture was taken pixel by pixel.
    EXPECT_EQ(storedShapePicture(files, "FITS", 1).width, 40);

    // 200 x 200, too large for one pixel a cell. The line is in pixel column 101, inside the
    // square of columns 96 to 103, and runs down the full height of that square, rows 8 to 15.
    DecodedPicture large = asTheBrowserDecodesIt(shapePicture(patternCells(12, 25, 25), 8));
    // A line through one square, of its colour but transparent.
    for (int y = 8; y < 16; ++y) large.rgba[(y * 200 + 101) * 4 + 3] = 0;
    // The message gives both reasons: the size does not fit the mode, and no enlargement was
    // found.
    EXPECT_EQ(importPicture(files, "LARGE", large, 12),
              "the picture is 200 x 200 pixels; a shape in mode 12 has 10 to 80 columns and 10 to 80 rows, and it is "
              "no shape enlarged to 2 to 16 pixels a cell, each cell a square of one colour");
    // Nothing of the refused picture was stored.
    EXPECT_THROW(storedShapePicture(files, "LARGE", 1), ExchangeRefused);

    // One pixel is a square of one colour, yet it is below the ten columns and ten rows a shape
    // needs.
    DecodedPicture dot;
    dot.width = dot.height = 1;
    dot.rgba = {255, 255, 255, 255};
    EXPECT_NE(importPicture(files, "DOT", dot, 12), "");
    EXPECT_THROW(storedShapePicture(files, "DOT", 1), ExchangeRefused);
}

}  // namespace
}  // namespace tessaro
