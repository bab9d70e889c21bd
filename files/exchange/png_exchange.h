#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "device/graphics_array.h"
#include "device/picture.h"
#include "model/program_form.h"
#include "model/shape_cells.h"

namespace tessaro {

class FileLayer;

// A name, picture or data file that the exchange will not take; the message
// is one line and nothing has been written.
class ExchangeRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The disk refused a shape file; the message says which and whether the
// other was written.
class ExchangeWriteFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The base of the shape files: 1 to 8 letters and digits, in capitals.
std::string shapeFileBase(const std::string& typed);

// Refuses a grid of cols x rows for the requested mode: 10 to 80 columns,
// 10 to 80 rows (10 to 50 on the 320-pixel-wide screens), as the grid
// command allows; what names the picture starts the message.
void requireGridFits(long cols, long rows, int requestedMode, const std::string& what);

// The shape of the data file base + ".VGA", found whatever the case of its
// name and checked whole as the load checks it; decoded as the load does, on
// a screen of its mode.
ShapeCells readShapeCells(FileLayer& files, const std::string& base);

// The cells as a picture in their mode's palette (16 entries, 256 in mode
// 13), each cell scale x scale pixels.
IndexedImage shapePicture(const ShapeCells& shape, int scale);

// Refuses a picture of width x height pixels that is no shape of the
// requested mode at one pixel a cell; for one larger than the grid the
// message adds that it is no enlargement of one either.
void requireShapePicture(long width, long height, int requestedMode, const std::string& what);

// The cells a picture gives in the requested mode. A picture made of k x k
// squares of one colour each, k from 2 to 16, whose width/k x height/k fits
// the grid, is read at k pixels a cell, the largest such k (see
// pixelsPerCell): so the pictures --export and the page draw of a shape,
// at any scale, come back as that shape. Any other is read one pixel a cell,
// and refused when it does not fit the grid. An indexed picture whose
// palette is the mode's (each entry the mode's colour of that number) keeps
// its colour numbers; any other pixel takes the mode's colour nearest to it,
// by the sum of the squared differences of red, green and blue, the lowest
// number on a tie. A pixel of alpha 0 is colour 0.
ShapeCells pictureCells(const DecodedPicture& picture, int requestedMode, const std::string& what);

// Writes base + ".BAS" and base + ".VGA" as the save writes a shape to a new
// program file: the header, block 0 with its DATA lines, and the data file's
// records. Refused, before anything is written, when either file exists
// with anything in it (an empty file counts as missing, as for the save).
// The two are written as one step: when the disk refuses either, neither is
// written, and the error says which file it refused. The program file is in
// the form given; one block of any grid fits GW-BASIC's memory.
void writeShapeFiles(FileLayer& files, const std::string& base, const ShapeCells& shape,
                     ProgramForm form = ProgramForm::Unnumbered);

}  // namespace tessaro
