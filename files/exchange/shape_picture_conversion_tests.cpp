#include "files/exchange/png_exchange.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "context/editor_context.h"
#include "device/element_count.h"
#include "device/palette.h"
#include "disk/error_numbers.h"
#include "disk/file_layer.h"
#include "png/png_image.h"
#include "tests/support/device/faulty_file_system.h"
#include "tests/support/device/file_fixtures.h"
#include "tests/support/device/png_writer.h"
#include "tests/support/scripted_editor.h"
#include "ui/editing_view.h"

namespace tessaro {
namespace {

using testing::Listing;
using testing::PngRecipe;
using testing::ScriptedEditor;
using testing::TempDir;

// A pattern of every colour the mode offers.
int colourOf(int x, int y, int colours) {
    return (x * 5 + y * 11 + x * y * 3) % colours;
}

// The colours a requested mode offers: four in mode 1.
int offeredColours(int mode) {
    return mode == 13 ? 256 : mode == 1 ? 4 : 16;
}

// The files the editor's save writes for buffer 1 painted with the pattern:
// an editor in the mode with the grid size, S, the name, Enter.
Listing savedByTheEditor(int mode, int cols, int rows, const std::string& name) {
    TempDir dir;
    ScriptedEditor e("S Enter \"" + name + "\" Enter ");
    e.ed.keepFilesIn(dir.path());
    e.ed.state.gridCols = static_cast<int16_t>(cols);
    e.ed.state.gridRows = static_cast<int16_t>(rows);
    e.open(static_cast<int16_t>(mode));
    const int colours = offeredColours(mode);
    for (int x = 1; x <= 80; ++x)
        for (int y = 1; y <= 80; ++y) e.ed.buffers->cell(1, x, y) = static_cast<int16_t>(colourOf(x, y, colours));
    restartEditing(e.ed);
    e.loop();
    return testing::listing(dir.path());
}

// A directory of the test's own with a file channel on it.
struct ShapeDir {
    TempDir dir;
    PosixFileSystem fs;
    FileLayer files{dir.path(), fs};
    Listing listing() const { return testing::listing(dir.path()); }
};

DecodedPicture throughFile(const std::vector<uint8_t>& bytes) {
    TempDir dir;
    testing::writeBytes(dir.path() / "p.png", bytes);
    return readPngFile(dir.path() / "p.png", 80, 80);
}

// A shape saved by the editor, exported as a picture and imported again
// gives the same two files byte for byte, in every mode, odd sizes and the
// largest grids included; mode 1 is saved and imported as mode 7's files.
TEST(PngExchange, ExportThenImportGivesTheSavedFiles) {
    struct Case {
        int mode, cols, rows;
    };
    const Case cases[] = {{12, 25, 25},
                          {12, 27, 80},
                          {12, 80, 80},
                          {12, 10, 10},
                          {9, 10, 79},
                          {9, 33, 21},
                          {8, 27, 13},
                          {8, 80, 10},
                          {7, 80, 50},
                          {1, 11, 17},
                          {13, 25, 25},
                          {13, 10, 10},
                          {13, 11, 13},
                          {13, 80, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", " + std::to_string(c.cols) + " x " + std::to_string(c.rows));
        const Listing saved = savedByTheEditor(c.mode, c.cols, c.rows, "ship");
        ShapeDir from;
        testing::make(from.dir.path(), saved);
        const ShapeCells cells = readShapeCells(from.files, "SHIP");
        ASSERT_EQ(cells.cols, c.cols);
        ASSERT_EQ(cells.rows, c.rows);
        const int colours = offeredColours(c.mode);
        for (int y = 1; y <= c.rows; ++y)
            for (int x = 1; x <= c.cols; ++x) ASSERT_EQ(cells.at(x, y), colourOf(x, y, colours)) << x << "," << y;

        const DecodedPicture picture = throughFile(encodeIndexedPng(shapePicture(cells, 1)));
        ShapeDir to;
        writeShapeFiles(to.files, "ROCKET", pictureCells(picture, c.mode, "p.png"));
        const Listing written = to.listing();
        ASSERT_EQ(written.size(), 2u);
        EXPECT_EQ(written.at("ROCKET.VGA"), saved.at("SHIP.VGA"));
        EXPECT_EQ(written.at("ROCKET.BAS"), saved.at("SHIP.BAS"));
    }
}

TEST(PngExchange, ScaledPictureHasABlockForEachCell) {
    ShapeDir d;
    testing::make(d.dir.path(), savedByTheEditor(13, 11, 13, "s"));
    const ShapeCells cells = readShapeCells(d.files, "S");
    const IndexedImage image = shapePicture(cells, 3);
    ASSERT_EQ(image.width, 33);
    ASSERT_EQ(image.height, 39);
    EXPECT_EQ(image.palette.size(), 256u);
    EXPECT_EQ(image.palette[100], modePalette(13)[100]);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            ASSERT_EQ(image.pixels[static_cast<std::size_t>(y) * image.width + x], cells.at(x / 3 + 1, y / 3 + 1))
                << x << "," << y;
    EXPECT_EQ(shapePicture(cells, 16).width, 11 * 16);
}

// The cells of a 16-colour shape as pictures of other kinds whose colours
// are exactly the palette's: each gives the cells the indexed one gives.
TEST(PngExchange, ExactColoursInAnyColourTypeGiveTheIndexedCells) {
    ShapeDir d;
    testing::make(d.dir.path(), savedByTheEditor(12, 19, 12, "s"));
    const ShapeCells cells = readShapeCells(d.files, "S");
    const Palette& palette = modePalette(12);
    const ShapeCells indexed = pictureCells(throughFile(encodeIndexedPng(shapePicture(cells, 1))), 12, "p");
    EXPECT_EQ(indexed, cells);
    struct Case {
        const char* what;
        PngRecipe recipe;
    };
    const Case cases[] = {
        {"RGB", {19, 12, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {}, {}}},
        {"RGBA", {19, 12, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}, {}, {}, {}}},
        {"16-bit RGB", {19, 12, PNG_COLOR_TYPE_RGB, 16, false, {}, {}, {}, {}}},
        {"16-bit RGBA, interlaced", {19, 12, PNG_COLOR_TYPE_RGB_ALPHA, 16, true, {}, {}, {}, {}}},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        const int channels = c.recipe.colourType == PNG_COLOR_TYPE_RGB ? 3 : 4;
        c.recipe.samples.clear();
        for (const uint8_t n : cells.cells) {
            const Rgb k = palette[n];
            const unsigned scale = c.recipe.bitDepth == 16 ? 257 : 1;
            c.recipe.samples.insert(c.recipe.samples.end(), {k.r * scale, k.g * scale, k.b * scale});
            if (channels == 4) c.recipe.samples.push_back(255 * scale);
        }
        EXPECT_EQ(pictureCells(throughFile(testing::pngBytes(c.recipe)), 12, "p"), cells);
    }
}

// Mode 13's table holds some colours twice (black, white, ...): a picture
// of colours takes the lowest number of each, an indexed one keeps its own.
TEST(PngExchange, Mode13ColoursTakeTheirLowestNumber) {
    const Palette& p = modePalette(13);
    PngRecipe rgb{16, 16, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {}, {}};
    PngRecipe indexed{16, 16, PNG_COLOR_TYPE_PALETTE, 8, false, {}, {}, {}, {}};
    for (int n = 0; n < 256; ++n) {
        rgb.samples.insert(rgb.samples.end(), {p[n].r, p[n].g, p[n].b});
        indexed.samples.push_back(static_cast<unsigned>(n));
        indexed.palette.push_back(png_color{p[n].r, p[n].g, p[n].b});
    }
    const ShapeCells fromRgb = pictureCells(throughFile(testing::pngBytes(rgb)), 13, "p");
    const ShapeCells fromIndexed = pictureCells(throughFile(testing::pngBytes(indexed)), 13, "p");
    for (int n = 0; n < 256; ++n) {
        EXPECT_EQ(fromIndexed.cells[n], n);
        int lowest = 0;
        while (p[lowest] != p[n]) ++lowest;
        EXPECT_EQ(fromRgb.cells[n], lowest) << n;
    }
    EXPECT_EQ(fromRgb.cells[16], 0) << "the first grey is black";
}

// Colours off the palette go to the nearest by squared distance, ties to
// the lower number; an indexed picture of another palette goes by colour,
// and alpha 0 is colour 0 whatever the colour under it.
TEST(PngExchange, OtherColoursGoToTheNearest) {
    struct Case {
        unsigned r, g, b, a;
        int cell;
    };
    const Case cases[] = {
        {0x50, 0x50, 0x50, 255, 8},
        {0xFF, 0x00, 0x00, 255, 4},
        {0x00, 0x00, 0x55, 255, 0},
        {0x00, 0x00, 0x56, 255, 1},
        {0xFE, 0xFE, 0xFE, 255, 15},
        {0xFF, 0xFF, 0xFF, 0, 0},
        {0xFF, 0xFF, 0xFF, 1, 15},
        {0x7F, 0x80, 0x7F, 255, 8},
        {0x81, 0x80, 0x80, 255, 7},
        {0xAA, 0x60, 0x10, 128, 6},
    };
    PngRecipe recipe{10, 10, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, std::vector<unsigned>(400, 0), {}, {}, {}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        std::copy_n(
            std::vector<unsigned>{c.r, c.g, c.b, c.a}.begin(), 4, recipe.samples.begin() + static_cast<long>(4 * i));
    }
    const ShapeCells cells = pictureCells(throughFile(testing::pngBytes(recipe)), 12, "p");
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cells.cells[i], cases[i].cell) << "case " << i;

    // The standard colours in the reverse order, and a transparent entry.
    PngRecipe reversed{10, 10, PNG_COLOR_TYPE_PALETTE, 8, false, {}, {}, {}, {}};
    for (int n = 15; n >= 0; --n)
        reversed.palette.push_back(png_color{modePalette(12)[n].r, modePalette(12)[n].g, modePalette(12)[n].b});
    reversed.paletteAlpha.assign(16, 255);
    reversed.paletteAlpha[0] = 0;
    for (int i = 0; i < 100; ++i) reversed.samples.push_back(static_cast<unsigned>(i % 16));
    const ShapeCells byColour = pictureCells(throughFile(testing::pngBytes(reversed)), 12, "p");
    for (int i = 0; i < 100; ++i) EXPECT_EQ(byColour.cells[i], i % 16 == 0 ? 0 : 15 - i % 16) << i;

    // A shorter palette that begins as the mode's keeps the numbers, and a
    // transparent entry among them is still colour 0.
    PngRecipe prefix{10, 10, PNG_COLOR_TYPE_PALETTE, 2, false, {}, {}, {}, {}};
    for (int n = 0; n < 4; ++n)
        prefix.palette.push_back(png_color{modePalette(12)[n].r, modePalette(12)[n].g, modePalette(12)[n].b});
    prefix.paletteAlpha = {255, 255, 0};
    for (int i = 0; i < 100; ++i) prefix.samples.push_back(static_cast<unsigned>(i % 4));
    const ShapeCells kept = pictureCells(throughFile(testing::pngBytes(prefix)), 12, "p");
    for (int i = 0; i < 100; ++i) EXPECT_EQ(kept.cells[i], i % 4 == 2 ? 0 : i % 4) << i;
}

// A shape of mode 1 holds the four colours its picker offers and the white
// drawing starts with: a picture takes the nearest of those, and an indexed
// one in the mode's palette keeps those numbers only.
TEST(PngExchange, Mode1PicturesTakeTheColoursOfItsShapes) {
    const Palette& standard = modePalette(7);
    PngRecipe rgb{16, 10, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {}, {}};
    PngRecipe indexed{16, 10, PNG_COLOR_TYPE_PALETTE, 8, false, {}, {}, {}, {}};
    for (int n = 0; n < 16; ++n) indexed.palette.push_back(png_color{standard[n].r, standard[n].g, standard[n].b});
    for (int i = 0; i < 160; ++i) {
        const Rgb& c = standard[i % 16];
        rgb.samples.insert(rgb.samples.end(), {c.r, c.g, c.b});
        indexed.samples.push_back(static_cast<unsigned>(i % 16));
    }
    const std::vector<int> nearest{0, 1, 2, 3, 0, 1, 0, 15, 0, 1, 2, 3, 15, 15, 15, 15};
    for (const PngRecipe& recipe : {rgb, indexed}) {
        const ShapeCells cells = pictureCells(throughFile(testing::pngBytes(recipe)), 1, "p");
        EXPECT_EQ(cells.screenMode, 7);
        for (int i = 0; i < 160; ++i) ASSERT_EQ(cells.cells[i], nearest[i % 16]) << i;
    }
}

TEST(PngExchange, GridLimitsOfEachMode) {
    struct Case {
        long cols, rows;
        int mode;
        bool fits;
    };
    const Case cases[] = {
        {10, 10, 12, true},
        {80, 80, 12, true},
        {9, 10, 12, false},
        {10, 9, 12, false},
        {81, 10, 12, false},
        {10, 81, 12, false},
        {0, 0, 12, false},
        {80, 80, 9, true},
        {80, 80, 8, true},
        {80, 50, 13, true},
        {80, 51, 13, false},
        {10, 51, 7, false},
        {10, 51, 1, false},
        {80, 50, 1, true},
        {-1, 20, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows) + " in mode " + std::to_string(c.mode));
        if (c.fits) {
            EXPECT_NO_THROW(requireGridFits(c.cols, c.rows, c.mode, "p"));
        } else {
            EXPECT_THROW(requireGridFits(c.cols, c.rows, c.mode, "p"), ExchangeRefused);
        }
    }
    try {
        requireGridFits(81, 10, 13, "'big.png'");
        FAIL();
    } catch (const ExchangeRefused& e) {
        EXPECT_STREQ(e.what(),
                     "'big.png' is 81 x 10 pixels; a shape in mode 13 has 10 to 80 columns and 10 to 50 rows");
    }
}

TEST(PngExchange, ShapeNamesAreLettersAndDigits) {
    EXPECT_EQ(shapeFileBase("ship2"), "SHIP2");
    EXPECT_EQ(shapeFileBase("ABCDEFGH"), "ABCDEFGH");
    for (const std::string bad : {"", "abcdefghi", "a:ship", "a.b", "../x", "sh ip", "ship.vga", "\xC3\xA9"})
        EXPECT_THROW(shapeFileBase(bad), ExchangeRefused) << bad;
}

ShapeCells someCells() {
    ShapeCells s{12, 10, 10, {}};
    for (int i = 0; i < 100; ++i) s.cells.push_back(static_cast<uint8_t>(i % 16));
    return s;
}

// An existing program or data file of the name, in any case, is not
// overwritten and nothing is written; an empty one counts as missing.
TEST(PngExchange, ExistingShapeFilesAreKept) {
    const Listing existing[] = {{{"SHIP.BAS", "10 rem"}}, {{"ship.vga", "x"}}, {{"Ship.Bas", "a"}, {"SHIP.VGA", "b"}}};
    for (const Listing& before : existing) {
        ShapeDir d;
        testing::make(d.dir.path(), before);
        EXPECT_THROW(writeShapeFiles(d.files, "SHIP", someCells()), ExchangeRefused);
        EXPECT_EQ(d.listing(), before);
    }
    ShapeDir d;
    testing::make(d.dir.path(), {{"ship.bas", ""}});
    writeShapeFiles(d.files, "SHIP", someCells());
    const Listing after = d.listing();
    EXPECT_EQ(after.size(), 2u);
    EXPECT_GT(after.at("ship.bas").size(), 0u) << "the empty file is used";
    EXPECT_EQ(after.at("SHIP.VGA").size(), 2u * (elementCount(12, 0, 0, 10, 10) + 4));
}

// A refused write leaves nothing written, and the message says which file
// the disk refused.
TEST(PngExchange, DiskFailuresLeaveWholeFilesAndSayWhich) {
    struct Case {
        int write;  // the write call that fails
        const char* message;
        std::size_t filesLeft;
    };
    const Case cases[] = {
        {1, "cannot write SHIP.BAS: Disk full; nothing was written", 0},
        {2, "cannot write SHIP.VGA: Disk full; nothing was written", 0},
    };
    for (const Case& c : cases) {
        TempDir dir;
        testing::FaultyFileSystem fs;
        FileLayer files(dir.path(), fs);
        fs.failAt(testing::Call::Write, c.write, ENOSPC);
        try {
            writeShapeFiles(files, "SHIP", someCells());
            ADD_FAILURE() << "written";
        } catch (const ExchangeWriteFailed& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(testing::listing(dir.path()).size(), c.filesLeft);
    }
}

TEST(PngExchange, DataFilesTheLoadRefusesAreRefused) {
    const Listing saved = savedByTheEditor(12, 25, 25, "ship");
    std::string cut = saved.at("SHIP.VGA");
    cut.resize(100);
    std::string wrongMark = saved.at("SHIP.VGA");
    wrongMark[1] = 0x40;
    for (const Listing& files : {Listing{},
                                 Listing{{"SHIP.VGA", ""}},
                                 Listing{{"SHIP.VGA", cut}},
                                 Listing{{"SHIP.VGA", wrongMark}},
                                 Listing{{"SHIP.VGA", "text"}}}) {
        ShapeDir d;
        testing::make(d.dir.path(), files);
        EXPECT_THROW(readShapeCells(d.files, "SHIP"), ExchangeRefused);
        EXPECT_EQ(d.listing(), files) << "looking creates nothing";
    }
}

}  // namespace
}  // namespace tessaro
