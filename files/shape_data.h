#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/graphics_array.h"

namespace tessaro {

class FileLayer;

// A shape data file, NAME.VGA: 16-bit records, low byte first. Record 1 is
// 17152 plus the screen mode, records 2 and 3 the grid size, then the
// elements of the saved image.
inline constexpr int kShapeDataMark = 17152;

// The records of a data file, from record 1 on.
std::vector<int16_t> shapeDataRecords(int screenMode, int gridCols, int gridRows, std::span<const int16_t> elements);

// Writes the records as the data file of that name on the channel, which
// must have nothing open; the file is replaced whole.
void writeShapeData(FileLayer& files, const std::string& name, std::span<const int16_t> records);

// A data file that the editor can show.
struct ShapeData {
    int16_t requestedMode = 12;
    int16_t gridCols = 25, gridRows = 25;
    GraphicsArray image;  // elements 0 to N with room past them, as the load reserves
};

// Reads the data file open on the channel (records of 2 bytes) and checks it
// whole: the mark, a mode with a screen profile (33 stands for 12), grid
// sizes from 10 to 80, and an image whose bytes are all in the
// file and which lies on the screen where the load puts it. Nothing when any
// of it fails; the memory it takes is bounded by the largest grid, whatever
// the file's size.
std::optional<ShapeData> readShapeData(FileLayer& files);

}  // namespace tessaro
