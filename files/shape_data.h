#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/graphics_array.h"

namespace tessaro {

class FileLayer;
class ScreenDevice;
struct ScreenProfile;

// A shape data file, NAME.VGA: 16-bit records, low byte first. Record 1 is
// 17152 plus the screen mode, records 2 and 3 the grid size, then the
// elements of the saved image.
inline constexpr int kShapeDataMark = 17152;

// The records of a data file, from record 1 on.
std::vector<int16_t> shapeDataRecords(int screenMode, int gridCols, int gridRows, std::span<const int16_t> elements);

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

// The same for the bytes of a data file.
std::optional<ShapeData> shapeDataOf(std::span<const std::uint8_t> bytes);

// The same for the data file of that name, opened and closed again on the
// channel; nothing also when the file is missing.
std::optional<ShapeData> readShapeDataFile(FileLayer& files, const std::string& name);

// True when the file is there with something in it: an empty file counts as
// missing. Looking creates nothing; the channel is closed afterwards.
bool holdsSomething(FileLayer& files, const std::string& name);

// The cells a saved image holds, row by row from the top: the image is put
// at the preview's corner, each cell is read at its pixel, and a second,
// exclusive-or put leaves the rectangle black.
std::vector<uint8_t> decodeShapeImage(ScreenDevice& screen, const ScreenProfile& profile, int cols, int rows,
                                      const GraphicsArray& image);

}  // namespace tessaro
