/*
 * Checks how the cell size of an enlarged picture is found and how the picture is cut back to one
 * pixel a cell. squares() makes the pictures in memory, so no file is decoded. One test compares
 * pixelsPerCell with expected sizes, the other reducedPicture with the same pattern drawn
 * unenlarged.
 */
#include "files/exchange/picture_enlargement.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaro {
namespace {

constexpr GridBounds kMode12{10, 80, 10, 80};
constexpr GridBounds kMode13{10, 80, 10, 50};

// A picture of cols x rows squares of k pixels, square (x, y) of grey
// level colour(x, y), indexed by that level when indexed.
template <typename Colour>
DecodedPicture squares(int cols, int rows, int k, Colour colour, bool indexed = false) {
    DecodedPicture p;
    p.width = cols * k;
    p.height = rows * k;
    p.indexed = indexed;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const auto c = static_cast<uint8_t>(colour(x / k, y / k));
            p.rgba.insert(p.rgba.end(), {c, c, c, 255});
            if (indexed) p.indices.push_back(c);
        }
    }
    return p;
}

// Levels are multiples of 16 from 0 to 240. Row 0 runs 0, 80, 160, 240, 64, so a block wider than
// one square already mixes two levels there.
const auto kPattern = [](int x, int y) { return (x * 5 + y * 11 + x * y * 3) % 16 * 16; };
const auto kBlack = [](int, int) { return 0; };

TEST(PictureEnlargement, TheLargestSquareWhoseShapeFitsIsTheCell) {
    struct Case {
        const char* what;
        DecodedPicture picture;
        GridBounds bounds;
        int pixels;
    };
    // The 9 x 9 at 8 case is 72 pixels a side: 8 gives 9 cells, one too few, 6 gives 12 but cuts
    // across squares, and 4 gives 18. Black 40 x 40 at 8 is 320 pixels, too many to be read
    // unenlarged, so 16 wins with 20 x 20.
    const Case cases[] = {
        {"25 x 25 at 8", squares(25, 25, 8, kPattern), kMode12, 8},
        {"80 x 50 at 16 in mode 13", squares(80, 50, 16, kPattern), kMode13, 16},
        {"80 x 80 at 16 in mode 13: too many rows", squares(80, 80, 16, kPattern), kMode13, 1},
        {"40 x 40 at 2, which fits at one pixel a cell", squares(40, 40, 2, kPattern), kMode12, 2},
        {"11 x 13 at 1", squares(11, 13, 1, kPattern), kMode12, 1},
        {"9 x 9 at 8: too few cells, but 18 x 18 at 4 are enough", squares(9, 9, 8, kPattern), kMode12, 4},
        {"9 x 9 at 7: too few cells", squares(9, 9, 7, kPattern), kMode12, 1},
        {"10 x 10 at 17: more pixels a cell than any picture has", squares(10, 10, 17, kPattern), kMode12, 1},
        // A shape of 2 x 2 squares at 8 pixels a cell is taken for 16.
        {"20 x 20 of pairs at 8", squares(20, 20, 8, [](int x, int y) { return kPattern(x / 2, y / 2); }), kMode12, 16},
        {"black 40 x 40 at 8", squares(40, 40, 8, kBlack), kMode12, 16},
        {"black 80 x 80 at 1: it fits as it is", squares(80, 80, 1, kBlack), kMode12, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(pixelsPerCell(c.picture, c.bounds), c.pixels) << c.what;

    // The same colour under two numbers is two colours.
    DecodedPicture twoNumbers = squares(20, 20, 4, kPattern, true);
    // Pixel 3 of the top row shares its 4 x 4 and its 2 x 2 square with pixel 2. The pattern never
    // gives 200 and rgba is left alone, so the number alone breaks both sizes.
    twoNumbers.indices[3] = 200;
    EXPECT_EQ(pixelsPerCell(twoNumbers, kMode12), 1);
    EXPECT_EQ(pixelsPerCell(squares(20, 20, 4, kPattern, true), kMode12), 4);
}

TEST(PictureEnlargement, TheReducedPictureIsEachSquaresCorner) {
    const DecodedPicture big = squares(11, 13, 3, kPattern, true);
    const DecodedPicture one = squares(11, 13, 1, kPattern, true);
    const DecodedPicture reduced = reducedPicture(big, 3);
    EXPECT_EQ(reduced.width, 11);
    EXPECT_EQ(reduced.height, 13);
    EXPECT_EQ(reduced.rgba, one.rgba);
    EXPECT_EQ(reduced.indices, one.indices);
    EXPECT_TRUE(reduced.indexed);
}

}  // namespace
}  // namespace tessaro
