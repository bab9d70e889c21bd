// The sprite save (T) and the animation save (M): the arrays and lines they
// write, the mask drawn with AND and the sprite with OR over a background,
// NAME.VGA as the plain save writes it, blocks mixed in one file, a file
// closed by its play loop, and the files of every frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/editor_context.h"
#include "device/off_screen.h"
#include "files/play_loop.h"
#include "files/shape_data.h"
#include "files/shape_program.h"
#include "files/sprite_mask.h"
#include "tests/support/device/file_fixtures.h"
#include "tests/support/program_text.h"
#include "tests/support/scripted_editor.h"
#include "ui/editing_view.h"
#include "ui/shape_pictures.h"

namespace tessaro {
namespace {

using testing::linesOf;
using testing::Listing;
using testing::ScriptedEditor;
using testing::TempDir;

std::vector<std::string> slice(const std::vector<std::string>& lines, size_t from, size_t count) {
    return {lines.begin() + static_cast<long>(from), lines.begin() + static_cast<long>(from + count)};
}

// A shape with holes: a frame of colours round cells of colour 0, the
// colours running through all the mode has.
int shapeColour(int x, int y, int colours, int seed) {
    if ((x + y + seed) % 3 == 0) return 0;
    return 1 + (x * 5 + y * 3 + seed) % (colours - 1);
}

// An editor whose files live in dir, in a mode and grid, with the buffers
// listed painted (buffer b with seed b).
struct SpriteEditor {
    SpriteEditor(const std::string& keys, int mode, int cols, int rows, const TempDir& dir,
                 std::vector<int> painted = {1})
        : e(keys) {
        e.ed.keepFilesIn(dir.path());
        e.ed.state.gridCols = static_cast<int16_t>(cols);
        e.ed.state.gridRows = static_cast<int16_t>(rows);
        e.open(static_cast<int16_t>(mode));
        const int colours = e.ed.profile.colourCount == 255 ? 256 : e.ed.profile.colourCount;
        for (const int b : painted) {
            for (int x = 1; x <= cols; ++x)
                for (int y = 1; y <= rows; ++y)
                    e.ed.buffers->cell(b, x, y) = static_cast<int16_t>(shapeColour(x, y, colours, b));
        }
        restartEditing(e.ed);
    }
    ScriptedEditor e;
};

GraphicsArray arrayOf(const std::vector<int16_t>& elements) {
    return GraphicsArray{elements};
}

TEST(SpriteMask, AllOnesWhereTheSpriteHasColourZeroAndNothingPastTheRow) {
    struct Case {
        int mode;
        std::vector<int16_t> sprite, mask;
    };
    // The 3 x 2 rectangle of colours 1, 2, 15 over 0, 4, 8 (the bottom row's
    // first pixel is 0: bit 7 of each plane in the mask, byte 8 in mode 13);
    // a nine-pixel row of colour 0 but its first pixel, whose ninth pixel
    // stands alone in a second byte.
    const std::vector<Case> cases{
        {12, {3, 2, 24736, 8224, 0, 8256, 0, 0}, {3, 2, 0, 0, -32640, -32640, 0, 0}},
        {13, {24, 2, 513, 15, 2052, 0}, {24, 2, 0, -256, 0, 0}},
        {12, {9, 1, 128, 0, 0, 0, 0, 0, 0}, {9, 1, -32641, -32641, -32641, -32641, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", width bits " + std::to_string(c.sprite[0]));
        EXPECT_EQ(spriteMask(arrayOf(c.sprite), c.mode).elements, c.mask);
    }
    // Pixels 0 and 8 of colour 1: the mask has bits 6..0 of the first byte
    // and nothing in the second, whose bits past the ninth pixel are none.
    const std::vector<int16_t> nine{9, 1, static_cast<int16_t>(0x80 | 0x80 << 8), 0, 0, 0, 0, 0};
    EXPECT_EQ(spriteMask(arrayOf(nine), 12).elements, (std::vector<int16_t>{9, 1, 127, 127, 127, 127, 0, 0}));
    // Mode 13's array of a 25 x 25 shape read as a planar one promises rows
    // of 4 x 27 bytes: only the 16 rows it holds whole are masked, and
    // nothing past its end is touched.
    std::vector<int16_t> wide(880, 0);
    wide[0] = 8 * 27;
    wide[1] = 27;
    const GraphicsArray asPlanar = spriteMask(arrayOf(wide), 12);
    ASSERT_EQ(asPlanar.elements.size(), 880u);
    EXPECT_EQ(asPlanar.elements[2], -1) << "row 0, all colour 0";
    EXPECT_EQ(asPlanar.elements[(4 + 15 * 108) / 2], -1) << "row 15";
    EXPECT_EQ(asPlanar.elements[(4 + 16 * 108) / 2], 0) << "row 16 would end past the array";
}

// The two PUTs of a sprite block over a background of every colour: the mask
// with AND, then the sprite with OR. The screen device puts with PSET and
// XOR only, so AND and OR are applied here to the pixels it draws for each
// array: wherever a cell is 0 (and in the margin) the background stays,
// everywhere else the cell's colour shows.
TEST(SpriteMask, MaskWithAndThenSpriteWithOrKeepsTheBackgroundUnderColourZero) {
    struct Case {
        int mode, cols, rows;
    };
    for (const Case c :
         {Case{12, 25, 25}, Case{12, 27, 13}, Case{12, 10, 80}, Case{13, 25, 25}, Case{13, 11, 10}, Case{13, 80, 80}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", " + std::to_string(c.cols) + " x " + std::to_string(c.rows));
        const int colours = c.mode == 13 ? 256 : 16;
        ShapeCells shape{c.mode, c.cols, c.rows, {}};
        for (int y = 1; y <= c.rows; ++y)
            for (int x = 1; x <= c.cols; ++x)
                shape.cells.push_back(static_cast<uint8_t>(shapeColour(x, y, colours, 3)));
        const GraphicsArray sprite = savedImage(shape);
        const GraphicsArray mask = spriteMask(sprite, c.mode);
        ASSERT_EQ(mask.elements.size(), sprite.elements.size());
        // The background, then the mask put with AND and the sprite with OR
        // at (5, 3), by the device's own PUT.
        OffScreen off(c.mode);
        const int w = c.cols + 2, h = c.rows + 2;
        const auto background = [&](int x, int y) { return (x * 7 + y * 13 + (x / 3) * (y / 5)) % colours; };
        for (int y = 0; y < off.screen.height(); ++y)
            for (int x = 0; x < off.screen.width(); ++x) off.screen.setPixelAt(x, y, background(x, y));
        off.screen.putImage(5, 3, mask, PutManner::And);
        off.screen.putImage(5, 3, sprite, PutManner::Or);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool cell = x >= 1 && x <= c.cols && y >= 1 && y <= c.rows;
                const int painted = cell ? shape.at(x, y) : 0;
                ASSERT_EQ(off.screen.getPixel(5 + x, 3 + y), painted ? painted : background(5 + x, 3 + y))
                    << x << "," << y;
            }
        }
        // Past the image the mask holds 0, as a freshly captured array does.
        const size_t used = (4 + static_cast<size_t>(h) * (c.mode == 13 ? w : 4 * ((w + 7) / 8)) + 1) / 2;
        for (size_t k = used; k < mask.elements.size(); ++k) ASSERT_EQ(mask.elements[k], 0) << k;
    }
}

// T writes the block with both arrays and NAME.VGA as S does; the sprite's
// DATA are the plain save's, the mask's are its mask.
TEST(SaveSprite, WritesSpriteAndMaskAndTheDataFileOfThePlainSave) {
    for (const int mode : {12, 13, 1}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        TempDir plainDir, spriteDir;
        SpriteEditor plain("S Enter \"ship\" Enter", mode, 25, 25, plainDir);
        plain.e.loop();
        SpriteEditor sprite("t Enter \"ship\" Enter", mode, 25, 25, spriteDir);
        sprite.e.loop();
        const Listing p = testing::listing(plainDir.path()), s = testing::listing(spriteDir.path());
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(s.at("SHIP.VGA"), p.at("SHIP.VGA"));
        const auto plainLines = linesOf(p.at("SHIP.BAS")), lines = linesOf(s.at("SHIP.BAS"));
        const std::string n = mode == 13 ? " 879" : " 332";
        EXPECT_EQ(slice(lines, 0, 12),
                  (std::vector<std::string>{"Rem The Tessaro Version 2.0",
                                            "",
                                            plainLines[2],
                                            "",
                                            "dim image0(" + n + ")",
                                            "dim mask0(" + n + ")",
                                            "for i = 0 to " + n + ":read image0(i):next",
                                            "for i = 0 to " + n + ":read mask0(i):next",
                                            "put(0, 0),mask0,and",
                                            "put(0, 0),image0,or",
                                            "",
                                            "Rem Image size :  25 x  25"}));
        const std::vector<std::string> data(plainLines.begin() + 9, plainLines.end());
        EXPECT_EQ(slice(lines, 12, data.size()), data);
        const size_t remark = 12 + data.size();
        ASSERT_LT(remark, lines.size());
        EXPECT_EQ(lines[remark], "Rem mask0 : all ones where image0 has colour 0");
        const auto records = [&] {
            std::vector<int16_t> r;
            const std::string& bytes = s.at("SHIP.VGA");
            for (size_t i = 0; i + 1 < bytes.size(); i += 2)
                r.push_back(
                    static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
            return r;
        }();
        const GraphicsArray image{std::vector<int16_t>(records.begin() + 3, records.end())};
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(remark) + 1, lines.end()),
                  dataLines(spriteMask(image, sprite.e.ed.profile.screenMode).elements));
        EXPECT_EQ(sprite.e.ed.imageCounter, 0);
    }
}

// S, T and S again into one file: each block in its slot and numbered on,
// the sprite with its two PUTs between the plain ones.
TEST(SaveSprite, AddsToAFileAmongPlainBlocks) {
    TempDir dir;
    const std::string again = " Space Enter Space Space ";
    SpriteEditor f(
        "S Enter \"mix\" Enter T Enter \"mix\" Enter" + again + "S Enter \"mix\" Enter" + again, 12, 25, 25, dir);
    f.e.loop();
    const Listing files = testing::listing(dir.path());
    EXPECT_EQ(files.size(), 4u) << "MIX.BAS, MIX.VGA, mix0.VGA and mix1.VGA";
    std::vector<std::string> puts;
    for (const std::string& line : linesOf(files.at("MIX.BAS")))
        if (line.rfind("put(", 0) == 0 || line.rfind("dim ", 0) == 0) puts.push_back(line);
    EXPECT_EQ(puts,
              (std::vector<std::string>{"dim image0( 332)",
                                        "put(0, 0),image0",
                                        "dim image1( 332)",
                                        "dim mask1( 332)",
                                        "put(0, 100),mask1,and",
                                        "put(0, 100),image1,or",
                                        "dim image2( 332)",
                                        "put(0, 200),image2"}));
    EXPECT_EQ(files.at("mix0.VGA"), files.at("MIX.VGA"));
    EXPECT_EQ(f.e.ed.imageCounter, 2);
}

// M on buffers 1 and 3 (2 is empty): two sprite blocks, their data files,
// and the play loop last, which names them both.
TEST(SaveAnimation, WritesEveryPaintedBufferAndThePlayLoop) {
    TempDir dir;
    testing::put(dir.path(), "WALK.VGA", "something");
    SpriteEditor f("M Enter \"walk\" Enter Space Space Space", 7, 13, 11, dir, {1, 3});
    f.e.loop();
    const Listing files = testing::listing(dir.path());
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files.at("WALK.VGA"), "something") << "never overwritten";
    const auto lines = linesOf(files.at("WALK.BAS"));
    // Each frame's data file holds its buffer, as S would save it.
    for (const auto& [name, buffer] : {std::pair{"walk0.VGA", 1}, std::pair{"walk1.VGA", 3}}) {
        TempDir plainDir;
        SpriteEditor plain(std::to_string(buffer) + " S Enter \"p\" Enter", 7, 13, 11, plainDir, {1, 3});
        plain.e.loop();
        EXPECT_EQ(files.at(name), testing::listing(plainDir.path()).at("P.VGA")) << name;
    }
    std::vector<std::string> puts;
    for (const std::string& line : lines)
        if (line.rfind("put(0,", 0) == 0) puts.push_back(line);
    EXPECT_EQ(puts,
              (std::vector<std::string>{
                  "put(0, 0),mask0,and", "put(0, 0),image0,or", "put(0, 100),mask1,and", "put(0, 100),image1,or"}));
    const std::vector<std::string> loop = playLoop({{0, 1}, 150 + 15 * 13 / 4, 13, 11, 320, 200});
    ASSERT_GT(lines.size(), loop.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(loop.size()), lines.end()), loop);
    EXPECT_EQ(f.e.ed.imageCounter, 1);
}

TEST(SaveAnimation, EmptyBuffersAreRefusedAndNothingIsWritten) {
    TempDir dir;
    SpriteEditor f("M Enter Space", 12, 25, 25, dir, {});
    // The error form of the message box: red inside a light red frame.
    bool refused = false;
    f.e.frontend.onPoll = [&](const Framebuffer& fb) {
        refused = refused || (f.e.frontend.keysHanded() == 2 && fb.at(115, 220) == 4 && fb.at(110, 216) == 12);
    };
    f.e.loop();
    EXPECT_TRUE(testing::listing(dir.path()).empty());
    EXPECT_TRUE(refused);
}

// A file that ends in a play loop takes no further block, of any kind: the
// name is asked again and nothing changes. Without its loop (a pupil deleted
// it) it takes blocks again, numbered after its arrays.
TEST(SaveAnimation, AFileWithAPlayLoopIsClosed) {
    for (const std::string key : {"S", "T", "M"}) {
        SCOPED_TRACE(key);
        TempDir dir;
        const std::string closed = key + " Enter \"walk\" Enter Space Enter Space Esc";
        SpriteEditor f("M Enter \"walk\" Enter Space Space " + closed, 12, 25, 25, dir, {1, 2, 3});
        Listing afterFirst;
        f.e.frontend.onPoll = [&](const Framebuffer&) {
            if (f.e.frontend.keysHanded() == 9 && afterFirst.empty()) afterFirst = testing::listing(dir.path());
        };
        f.e.loop();
        ASSERT_EQ(afterFirst.size(), 4u);
        EXPECT_EQ(testing::listing(dir.path()), afterFirst);
        EXPECT_EQ(f.e.ed.imageCounter, 2);
    }
    TempDir dir;
    SpriteEditor first("M Enter \"walk\" Enter Space Space", 12, 25, 25, dir, {1, 2, 3});
    first.e.loop();
    const std::string whole = testing::listing(dir.path()).at("WALK.BAS");
    const std::string arrays = whole.substr(0, whole.find("\r\n" + std::string(kPlayLoopRemark)) + 2);
    testing::put(dir.path(), "WALK.BAS", arrays);
    SpriteEditor more("T Enter \"walk\" Enter Space Enter Space Space", 12, 25, 25, dir);
    more.e.loop();
    const std::string grown = testing::listing(dir.path()).at("WALK.BAS");
    EXPECT_EQ(grown.substr(0, arrays.size()), arrays);
    EXPECT_NE(grown.find("put(0, 300),mask3,and"), std::string::npos);
}

// The frames need a slot each on the file's screen: a file of screen 7 with
// five blocks takes one more frame, not two.
TEST(SaveAnimation, AFileWithoutRoomForEveryFrameIsFull) {
    TempDir dir;
    const std::string file = "Rem The Tessaro Version 2.0\r\n\r\ndefint a-z:screen  7\r\n\r\ndim image4( 332)\r\n";
    testing::put(dir.path(), "WALK.BAS", file);
    SpriteEditor two("M Enter \"walk\" Enter Space Enter Space Esc", 12, 25, 25, dir, {1, 2});
    two.e.loop();
    EXPECT_EQ(testing::listing(dir.path()).size(), 1u);
    SpriteEditor one("M Enter \"walk\" Enter Space Enter", 12, 25, 25, dir, {2});
    one.e.loop();
    const auto lines = linesOf(testing::listing(dir.path()).at("WALK.BAS"));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "put(200, 100),image5,or"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "if f = 0 then put(x, y),mask5,and:put(x, y),image5,or"),
              lines.end());
}

}  // namespace
}  // namespace tessaro
