#pragma once

#include <string>
#include <vector>

namespace tessaro {

// The remark a play loop begins with: a program file that has it is closed
// to further blocks, which would come after the loop.
inline constexpr const char* kPlayLoopRemark = "Rem Play loop";

// What a play loop draws: the frames' arrays (their block numbers, in
// order), each of elements 0..elements, from a grid of gridCols x gridRows
// cells, on a screen of width x height pixels.
struct PlayLoopFrames {
    std::vector<int> counters;
    long elements = 0;
    int gridCols = 0, gridRows = 0;
    int width = 0, height = 0;
};

// The lines that end a program file with an animation: bands and bars of
// colour as a background, then the frames in turn moved across the middle
// of the screen 4 pixels a step, each drawn with its mask and the
// background under it put back after a pause; the program ends when the
// sprite reaches the right edge. Commented, for pupils to read or delete.
std::vector<std::string> playLoop(const PlayLoopFrames& frames);

}  // namespace tessaro
