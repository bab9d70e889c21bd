#pragma once

#include <cstdint>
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

// One block: the array of elements 0..N read from the DATA lines and put at
// (0, 100 * counter), then a note of the grid size and the DATA lines.
std::vector<std::string> programBlock(int counter, std::span<const int16_t> elements, int gridCols, int gridRows);

// DATA lines holding the values in order: each line "data " and the values
// separated by commas, ended as soon as it grows past 65 characters; no line
// without a value.
std::vector<std::string> dataLines(std::span<const int16_t> values);

}  // namespace tessaro
