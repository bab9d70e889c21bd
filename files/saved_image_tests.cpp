#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/editor_context.h"
#include "device/mode_table.h"
#include "files/shape_data.h"
#include "tests/support/device/file_fixtures.h"
#include "tests/support/program_text.h"
#include "tests/support/scripted_editor.h"
#include "ui/shape_pictures.h"

namespace tessaro {
namespace {

using testing::linesOf;
using testing::Listing;
using testing::ScriptedEditor;
using testing::TempDir;

std::vector<int16_t> recordsOf(const std::string& bytes) {
    std::vector<int16_t> records;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        records.push_back(
            static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
    return records;
}

std::string bytesOf(const std::vector<int16_t>& records) {
    std::string bytes;
    for (const int16_t r : records) {
        bytes += static_cast<char>(static_cast<uint16_t>(r) & 0xFF);
        bytes += static_cast<char>(static_cast<uint16_t>(r) >> 8);
    }
    return bytes;
}

// The colour of pixel (x, y) of a saved image, read from its elements by
// the array layout: one byte a pixel in mode 13, else four planes of one bit.
int imagePixel(const std::vector<int16_t>& elements, int screenMode, int x, int y) {
    const auto byteAt = [&](size_t i) {
        const auto e = static_cast<uint16_t>(elements[i / 2]);
        return i % 2 == 0 ? e & 0xFF : e >> 8;
    };
    if (screenMode == 13) return byteAt(4 + static_cast<size_t>(y) * (elements[0] / 8) + x);
    const size_t rowBytes = (static_cast<size_t>(elements[0]) + 7) / 8;
    int colour = 0;
    for (int plane = 0; plane < 4; ++plane) {
        const size_t at = 4 + (static_cast<size_t>(y) * 4 + plane) * rowBytes + x / 8;
        if (byteAt(at) & (0x80 >> (x % 8))) colour |= 1 << plane;
    }
    return colour;
}

int cellColour(int x, int y, int colours) {
    return (x * 5 + y * 11 + x * y) % colours;
}

struct Grid {
    int mode, cols, rows;
};

// Every mode with grids that fit the screen's rows, and tall ones that on a
// 200-line screen reach the status panel below the preview.
const std::vector<Grid> kGrids{
    {12, 25, 25},
    {12, 80, 80},
    {12, 10, 80},
    {9, 80, 80},
    {9, 31, 77},
    {8, 80, 54},
    {8, 80, 80},
    {8, 10, 55},
    {7, 25, 25},
    {7, 80, 50},
    {7, 80, 80},
    {1, 80, 80},
    {1, 30, 60},
    {13, 80, 80},
    {13, 11, 70},
    {13, 10, 10},
};

// The cells of a grid painted in every colour its screen shows.
ShapeCells patternShape(const Grid& g) {
    const int screenMode = g.mode == 1 ? 7 : g.mode;
    ShapeCells shape{screenMode, g.cols, g.rows, {}};
    for (int y = 1; y <= g.rows; ++y)
        for (int x = 1; x <= g.cols; ++x)
            shape.cells.push_back(static_cast<uint8_t>(cellColour(x, y, modeFacts(screenMode)->colours)));
    return shape;
}

// The saved image holds exactly the cells, with a margin of colour 0, both
// in the data file and in the program's data lines, whatever the screen
// shows around the preview.
TEST(SavedImage, HoldsTheCellsAndABlackMargin) {
    for (const Grid& g : kGrids) {
        for (const bool empty : {true, false}) {
            SCOPED_TRACE("mode " + std::to_string(g.mode) + ", " + std::to_string(g.cols) + " x " +
                         std::to_string(g.rows) + (empty ? ", empty" : ""));
            TempDir dir;
            ScriptedEditor e("S Enter \"ship\" Enter");
            e.ed.keepFilesIn(dir.path());
            e.ed.state.gridCols = static_cast<int16_t>(g.cols);
            e.ed.state.gridRows = static_cast<int16_t>(g.rows);
            e.open(static_cast<int16_t>(g.mode));
            const int colours = e.ed.profile.colourCount == 255 ? 256 : e.ed.profile.colourCount;
            for (int x = 1; x <= 80; ++x)
                for (int y = 1; y <= 80; ++y)
                    e.ed.buffers->cell(1, x, y) = static_cast<int16_t>(empty ? 0 : cellColour(x, y, colours));
            restartEditing(e.ed);
            e.loop();
            const std::vector<int16_t> records = recordsOf(testing::listing(dir.path()).at("SHIP.VGA"));
            const std::vector<int16_t> elements(records.begin() + 3, records.end());
            const int screenMode = e.ed.profile.screenMode;
            ASSERT_EQ(elements[0], (g.cols + 2) * (screenMode == 13 ? 8 : 1));
            ASSERT_EQ(elements[1], g.rows + 2);
            for (int y = 0; y <= g.rows + 1; ++y) {
                for (int x = 0; x <= g.cols + 1; ++x) {
                    const bool cell = x >= 1 && x <= g.cols && y >= 1 && y <= g.rows;
                    ASSERT_EQ(imagePixel(elements, screenMode, x, y), cell ? e.ed.buffers->cell(1, x, y) : 0)
                        << "pixel (" << x << "," << y << ")";
                }
            }
        }
    }
}

// A data file the load accepts, with the cells and a black margin, loads
// and saves again to the same bytes in every mode and grid.
TEST(SavedImage, AcceptedFilesLoadAndSaveAgainToTheSameBytes) {
    for (const Grid& g : kGrids) {
        SCOPED_TRACE("mode " + std::to_string(g.mode) + ", " + std::to_string(g.cols) + " x " + std::to_string(g.rows));
        const ShapeCells shape = patternShape(g);
        const int screenMode = shape.screenMode;
        const std::string file = bytesOf(shapeDataRecords(screenMode, g.cols, g.rows, savedImage(shape).elements));
        TempDir dir;
        testing::make(dir.path(), {{"GIVEN.VGA", file}});
        ScriptedEditor e("L Enter \"given\" Enter S Enter \"again\" Enter");
        e.ed.keepFilesIn(dir.path());
        e.open(12);
        e.loop();
        const Listing files = testing::listing(dir.path());
        ASSERT_EQ(files.count("AGAIN.VGA"), 1u);
        EXPECT_EQ(files.at("AGAIN.VGA"), file);
    }
}

// The animate block is the cells with a blank column on the left and a
// blank row above and below, taken from the cells, not the screen.
TEST(SavedImage, AnimateBlockIsTheSavedImageWithoutItsRightMargin) {
    for (const Grid& g : kGrids) {
        SCOPED_TRACE("mode " + std::to_string(g.mode) + ", " + std::to_string(g.cols) + " x " + std::to_string(g.rows));
        const ShapeCells shape = patternShape(g);
        const int screenMode = shape.screenMode;
        const std::vector<int16_t> block = animateBlock(shape).elements, saved = savedImage(shape).elements;
        ASSERT_EQ(block[0], (g.cols + 1) * (screenMode == 13 ? 8 : 1));
        ASSERT_EQ(block[1], g.rows + 2);
        for (int y = 0; y <= g.rows + 1; ++y)
            for (int x = 0; x <= g.cols; ++x)
                ASSERT_EQ(imagePixel(block, screenMode, x, y), imagePixel(saved, screenMode, x, y)) << x << "," << y;
    }
}

std::vector<std::string> putLines(const std::string& program) {
    std::vector<std::string> puts;
    for (const std::string& line : linesOf(program))
        if (line.find("put(") != std::string::npos) puts.push_back(line);
    return puts;
}

// The same name saved again and again, adding each time: the blocks go down
// the screen and then across, until the screen of the file has no place
// left; then the save says so, adds nothing and asks for another name.
TEST(SavedImage, BlocksStayOnTheScreenUntilTheFileIsFull) {
    const std::string add = "S Enter \"ship\" Enter Space Enter Space Space ";
    const std::string full = "S Enter \"ship\" Enter Space Enter Space \"other\" Enter";
    std::string keys = "S Enter \"ship\" Enter ";
    for (int i = 1; i < 6; ++i) keys += add;
    TempDir dir;
    ScriptedEditor e(keys + full);
    e.ed.keepFilesIn(dir.path());
    e.open(7);
    e.loop();
    const Listing files = testing::listing(dir.path());
    EXPECT_EQ(putLines(files.at("SHIP.BAS")),
              (std::vector<std::string>{"put(0, 0),image0",
                                        "put(0, 100),image1",
                                        "put(100, 0),image2",
                                        "put(100, 100),image3",
                                        "put(200, 0),image4",
                                        "put(200, 100),image5"}));
    EXPECT_EQ(files.count("ship5.VGA"), 0u) << "the refused block has no data file";
    EXPECT_EQ(putLines(files.at("OTHER.BAS")), (std::vector<std::string>{"put(0, 0),image0"}));
    EXPECT_EQ(files.count("OTHER.VGA"), 1u);
    EXPECT_EQ(e.ed.imageCounter, 0);
}

// A block is placed on the screen its program file sets, which an earlier
// run may have written in another mode of the same colours, and numbered
// after the file's lines when they are numbered.
TEST(SavedImage, BlocksArePlacedOnTheScreenOfTheirFile) {
    struct Case {
        std::string header;
        int mode;
        std::string put;
    };
    const std::vector<Case> cases{
        {"defint a-z:screen  7\r\ndim image1(2)\r\n", 12, "put(100, 0),image2"},
        {"defint a-z:screen  12\r\ndim image1(2)\r\n", 7, "put(0, 200),image2"},
        {"10 SCREEN 9\r\n20 DIM IMAGE3(5)\r\n", 12, "50 put(100, 100),image4"},
        {"10 SCREEN 12\r\n25 DIM IMAGE3(5)\r\n", 9, "50 put(100, 0),image4"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        TempDir dir;
        testing::make(dir.path(), {{"SHIP.BAS", c.header}});
        ScriptedEditor e("S Enter \"ship\" Enter Space Enter");
        e.ed.keepFilesIn(dir.path());
        e.open(static_cast<int16_t>(c.mode));
        e.loop();
        EXPECT_EQ(putLines(testing::listing(dir.path()).at("SHIP.BAS")), (std::vector<std::string>{c.put}));
    }
}

}  // namespace
}  // namespace tessaro
