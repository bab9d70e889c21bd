#include "files/shape_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/play_loop.h"

namespace tessaro {
namespace {

TEST(ShapeProgram, HeaderAndBlockLines) {
    EXPECT_EQ(programHeader(12),
              (std::vector<std::string>{"Rem The Tessaro Version 2.0", "", "defint a-z:screen  12"}));
    EXPECT_EQ(programHeader(7).back(), "defint a-z:screen  7");

    const std::vector<int16_t> elements(333, 0);
    const auto first = programBlock(0, {0, 0}, elements, 25, 25);
    const std::vector<std::string> head(first.begin(), first.begin() + 6);
    EXPECT_EQ(head,
              (std::vector<std::string>{"",
                                        "dim image0( 332)",
                                        "for i = 0 to  332:read image0(i):next",
                                        "put(0, 0),image0",
                                        "",
                                        "Rem Image size :  25 x  25"}));
    const auto third = programBlock(2, {0, 200}, elements, 27, 10);
    EXPECT_EQ(third[1], "dim image2( 332)");
    EXPECT_EQ(third[2], "for i = 0 to  332:read image2(i):next");
    EXPECT_EQ(third[3], "put(0, 200),image2");
    EXPECT_EQ(third[5], "Rem Image size :  27 x  10");
    EXPECT_EQ(programBlock(9, {200, 100}, elements, 25, 25)[3], "put(200, 100),image9");
}

TEST(ShapeProgram, MaskedBlockLines) {
    const std::vector<int16_t> sprite(333, 1), mask(333, 2);
    const auto lines = maskedBlock(3, {0, 300}, sprite, mask, 25, 25);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 9),
              (std::vector<std::string>{"",
                                        "dim image3( 332)",
                                        "dim mask3( 332)",
                                        "for i = 0 to  332:read image3(i):next",
                                        "for i = 0 to  332:read mask3(i):next",
                                        "put(0, 300),mask3,and",
                                        "put(0, 300),image3,or",
                                        "",
                                        "Rem Image size :  25 x  25"}));
    // The sprite's DATA lines, the remark, the mask's.
    const auto spriteData = dataLines(sprite), maskData = dataLines(mask);
    std::vector<std::string> rest = spriteData;
    rest.push_back("Rem mask3 : all ones where image3 has colour 0");
    rest.insert(rest.end(), maskData.begin(), maskData.end());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 9, lines.end()), rest);
}

// The loop for two frames of a 25 x 25 grid on the 320 x 200 screen, whole:
// it is what pupils read, and what the sprite test runs in BASIC.
TEST(ShapeProgram, PlayLoopLines) {
    EXPECT_EQ(playLoop({{4, 5}, 332, 25, 25, 320, 200}),
              (std::vector<std::string>{
                  "",
                  "Rem Play loop: the frames move across a background, then the program ends.",
                  "Rem Delete the lines from here to the end to keep the arrays alone.",
                  "dim back( 332)              ' the background under a frame",
                  "cls",
                  "for i = 0 to 9:line(0, i * 20)-(319, i * 20 + 19), i + 1, bf:next   ' bands of colour",
                  "for i = 0 to 19:line(i * 16, 0)-(i * 16 + 3, 199), 15 - i mod 5, bf:next   ' bars across them",
                  "y = 86:f = 0",
                  "for x = 0 to 293 step 4",
                  "get(x, y)-(x + 26, y + 26),back   ' keep what the frame covers",
                  "if f = 0 then put(x, y),mask4,and:put(x, y),image4,or",
                  "if f = 1 then put(x, y),mask5,and:put(x, y),image5,or",
                  "t! = timer:while timer >= t! and timer - t! < .04:wend   ' a pause",
                  "put(x, y),back,pset   ' the background back",
                  "f = (f + 1) mod 2   ' the next frame",
                  "next",
              }));
    // On the 640 x 480 screen the frame crosses its middle, as far as the
    // right edge, over 48-pixel bands and 40 bars.
    const auto wide = playLoop({{0}, 1831, 80, 80, 640, 480});
    EXPECT_EQ(wide[5], "for i = 0 to 9:line(0, i * 48)-(639, i * 48 + 47), i + 1, bf:next   ' bands of colour");
    EXPECT_EQ(wide[6], "for i = 0 to 39:line(i * 16, 0)-(i * 16 + 3, 479), 15 - i mod 5, bf:next   ' bars across them");
    EXPECT_EQ(wide[7], "y = 199:f = 0");
    EXPECT_EQ(wide[8], "for x = 0 to 558 step 4");
    EXPECT_EQ(wide[9], "get(x, y)-(x + 81, y + 81),back   ' keep what the frame covers");
    EXPECT_EQ(wide[13], "f = (f + 1) mod 1   ' the next frame");
}

// Blocks go down the left edge while a slot of the largest shape fits, then
// into further columns; each lies on the screen and none overlaps another.
TEST(ShapeProgram, BlockPlacesFillTheScreenWithoutOverlap) {
    struct Case {
        int width, height;
        long slots;
        std::vector<BlockPlace> first;
    };
    const std::vector<Case> cases{
        {320, 200, 6, {{0, 0}, {0, 100}, {100, 0}, {100, 100}, {200, 0}, {200, 100}}},
        {640, 200, 12, {{0, 0}, {0, 100}, {100, 0}}},
        {640, 350, 18, {{0, 0}, {0, 100}, {0, 200}, {100, 0}}},
        {640, 480, 24, {{0, 0}, {0, 100}, {0, 200}, {0, 300}, {100, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        for (size_t k = 0; k < c.first.size(); ++k)
            EXPECT_EQ(blockPlace(static_cast<long>(k), c.width, c.height), c.first[k]);
        std::vector<BlockPlace> places;
        for (long k = 0; k < c.slots; ++k) {
            const auto place = blockPlace(k, c.width, c.height);
            ASSERT_TRUE(place) << k;
            EXPECT_LE(place->x + 82, c.width) << k;
            EXPECT_LE(place->y + 82, c.height) << k;
            for (const BlockPlace& other : places)
                EXPECT_TRUE(place->x - other.x >= 82 || other.x - place->x >= 82 || place->y - other.y >= 82 ||
                            other.y - place->y >= 82)
                    << k;
            places.push_back(*place);
        }
        EXPECT_FALSE(blockPlace(c.slots, c.width, c.height));
        EXPECT_FALSE(blockPlace(32767, c.width, c.height));
        EXPECT_FALSE(blockPlace(-1, c.width, c.height));
    }
}

// Values are added to the line until it grows past 65 characters with its
// comma; the line is then written without that comma. The values come back
// in order, negatives with their sign, and no line is "data " alone.
TEST(ShapeProgram, DataLinesKeepTo65Characters) {
    std::vector<std::vector<int16_t>> cases{
        {0},
        {-32768, 32767, 0, -1},
        std::vector<int16_t>(333, 0),
        std::vector<int16_t>(879, -32768),
    };
    // Values whose lines end exactly where the limit falls: 30 values of 1
    // digit and a comma fill "data " to 65 characters, a 31st passes it.
    cases.push_back(std::vector<int16_t>(31, 7));
    cases.push_back(std::vector<int16_t>(30, 7));
    std::vector<int16_t> mixed;
    for (int i = 0; i < 400; ++i) mixed.push_back(static_cast<int16_t>(i * 977 - 20000));
    cases.push_back(mixed);

    for (const auto& values : cases) {
        SCOPED_TRACE(std::to_string(values.size()) + " values from " + std::to_string(values.front()));
        const auto lines = dataLines(values);
        std::vector<int16_t> back;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            ASSERT_EQ(line.rfind("data ", 0), 0u) << line;
            ASSERT_GT(line.size(), 5u) << "a line without a value";
            ASSERT_NE(line.back(), ',');
            ASSERT_EQ(line.find(' ', 5), std::string::npos) << line;
            if (i + 1 < lines.size()) {
                EXPECT_GE(line.size(), 65u) << line;
                EXPECT_LE(line.size(), 71u) << line;
            }
            // Without its last value the line was not yet past the limit.
            const std::string shorter = line.substr(0, line.rfind(',') + 1);
            if (shorter.size() > 5) {
                EXPECT_LE(shorter.size(), 65u) << line;
            }
            size_t at = 5;
            while (at < line.size()) {
                size_t end = line.find(',', at);
                if (end == std::string::npos) end = line.size();
                back.push_back(static_cast<int16_t>(std::stoi(line.substr(at, end - at))));
                at = end + 1;
            }
        }
        EXPECT_EQ(back, values);
    }
    EXPECT_EQ(dataLines(std::vector<int16_t>{-32768, 0}), (std::vector<std::string>{"data -32768,0"}));
    EXPECT_TRUE(dataLines({}).empty());
}

}  // namespace
}  // namespace tessaro
