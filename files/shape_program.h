#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tessaro {

// The lines of a shape program file, NAME.BAS: a BASIC program whose DATA
// lines rebuild each saved shape with one PUT. Every line ends in CR LF on
// the disk; the lines here are without it.

// The three lines a new program file begins with; screenMode is the screen
// whose array layout the data have.
std::vector<std::string> programHeader(int screenMode);

// Where a block's PUT draws its shape: the top-left corner.
struct BlockPlace {
    int x = 0, y = 0;
    bool operator==(const BlockPlace&) const = default;
};

// The place of block k (the array imagek) on a screen of width x height
// pixels. The blocks stand in slots of 100 x 100 pixels, each room for the
// largest shape with its margin (82 x 82): down the screen's left edge first,
// at (0, 100 * k) while a slot fits below, then in the next column 100 pixels
// to the right, and so on. So every block lies wholly on the screen and
// overlaps no other of the file, whatever grid each was saved from. Nothing
// when the screen has no slot k.
std::optional<BlockPlace> blockPlace(long k, int width, int height);

// One block: the array of elements 0..N read from the DATA lines and put at
// its place, then a note of the grid size and the DATA lines.
std::vector<std::string> programBlock(int counter, BlockPlace place, std::span<const int16_t> elements, int gridCols,
                                      int gridRows);

// A block whose shape is drawn over what the screen shows: the sprite array
// imagek and its mask array maskk (see spriteMask) read from the DATA lines,
// the mask put with AND and then the sprite with OR at the block's place, so
// that the sprite's colour 0 lets the screen show through. The sprite's DATA
// lines come first, then a remark and the mask's.
std::vector<std::string> maskedBlock(int counter, BlockPlace place, std::span<const int16_t> sprite,
                                     std::span<const int16_t> mask, int gridCols, int gridRows);

// The names of block k's arrays, as its lines dimension them.
std::string spriteArrayName(int counter);
std::string maskArrayName(int counter);

// DATA lines holding the values in order: each line "data " and the values
// separated by commas, ended as soon as it grows past 65 characters; no line
// without a value.
std::vector<std::string> dataLines(std::span<const int16_t> values);

}  // namespace tessaro
