/*
 * Carries a shape between its data file, its cells and a picture. Outwards, readShapeCells decodes
 * the data file and shapePicture draws the cells; inwards, pictureCells finds the cell size and
 * the colour numbers, and writeShapeFiles makes the program and data files. Input that cannot be
 * taken throws ExchangeRefused, and a device error while looking for or writing the new files
 * becomes ExchangeWriteFailed. The two new files are held in the FileLayer until one commit at the
 * end, so the order of the calls there matters.
 */
#include "files/exchange/png_exchange.h"

#include <array>
#include <limits>
#include <optional>

#include "context/view_geometry.h"
#include "device/ascii.h"
#include "device/device_error.h"
#include "device/mode_table.h"
#include "device/off_screen.h"
#include "device/palette.h"
#include "device/screen_device.h"
#include "disk/file_layer.h"
#include "files/error_messages.h"
#include "files/exchange/picture_enlargement.h"
#include "files/line_numbers.h"
#include "files/name_prompt.h"
#include "files/shape_data.h"
#include "files/shape_files.h"
#include "files/shape_program.h"
#include "model/grid_limits.h"
#include "model/number_text.h"
#include "model/screen_profile.h"
#include "ui/shape_pictures.h"

namespace tessaro {

namespace {

ScreenProfile profileOf(int requestedMode) {
    const std::optional<ScreenProfile> p = profileFor(requestedMode);
    // Throwing here lets callers use the profile without a test. Its screenMode may differ from
    // the requested mode: mode 1 gives shapes of mode 7.
    if (!p) throw ExchangeRefused("screen mode " + std::to_string(requestedMode) + " is not supported");
    return *p;
}

// The colours a mode's picture holds: those the screen shows.
int paletteEntries(int screenMode) {
    return modeFacts(screenMode)->colours;
}

// The colour numbers a shape of the requested mode can hold: those the
// colour picker offers, and white, the colour drawing starts with after
// every full redraw. Only mode 1, with its four colours, lacks white among
// them. In order, so that a tie goes to the lower number.
std::vector<uint8_t> shapeColours(const ScreenProfile& p) {
    // A colourCount of 255 stands for the full range 0 to 255, which is 256 numbers.
    const int offered = p.colourCount == 255 ? 256 : p.colourCount;
    std::vector<uint8_t> colours;
    for (int c = 0; c < offered; ++c) colours.push_back(static_cast<uint8_t>(c));
    // Four offered colours give 0, 1, 2, 3, 15; with 16 offered, 15 is already in the list and
    // must not be added twice.
    if (offered <= 15) colours.push_back(15);
    return colours;
}

bool hasModePalette(const DecodedPicture& picture, int screenMode) {
    // The size test comes first because it keeps the loop below within the mode's entries. A
    // shorter palette passes when it equals the start of the mode's, so four matching entries are
    // enough.
    if (!picture.indexed || picture.palette.size() > static_cast<std::size_t>(paletteEntries(screenMode))) return false;
    const Palette& mode = modePalette(screenMode);
    for (std::size_t i = 0; i < picture.palette.size(); ++i) {
        if (picture.palette[i] != mode[i]) return false;
    }
    return true;
}

// The colour of the shape's colours nearest to a pixel's; pictures come in
// runs of one colour, so the last answer is kept.
class NearestColour {
public:
    NearestColour(int screenMode, const std::vector<uint8_t>& colours)
        : palette_(modePalette(screenMode)), colours_(colours) {}

    uint8_t operator()(Rgb c) {
        // known_ guards the first call, when last_ holds no pixel's colour yet.
        if (known_ && c == last_) return answer_;
        long best = std::numeric_limits<long>::max();
        for (const uint8_t i : colours_) {
            const long dr = c.r - palette_[i].r, dg = c.g - palette_[i].g, db = c.b - palette_[i].b;
            const long d = dr * dr + dg * dg + db * db;
            // Strictly less keeps the earlier, lower number on a tie: in mode 12 a pixel of blue
            // 0x55 is 85 from both black and blue 0xAA, 7225 squared, and stays 0.
            if (d < best) best = d, answer_ = i;
        }
        last_ = c, known_ = true;
        return answer_;
    }

private:
    const Palette& palette_;
    // A reference, not a copy: the caller's list must outlive this object.
    const std::vector<uint8_t>& colours_;
    bool known_ = false;
    Rgb last_;
    uint8_t answer_ = 0;
};

GridBounds gridBounds(const ScreenProfile& p) {
    return {kMinGridSize, kMaxGridCols, kMinGridSize, maxGridRows(p)};
}

// The cells of a picture of one pixel a cell that fits the grid.
ShapeCells cellsOfPixels(const DecodedPicture& picture, const ScreenProfile& profile) {
    const int screenMode = profile.screenMode;
    ShapeCells shape{screenMode, picture.width, picture.height, {}};
    const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
    shape.cells.resize(count);
    const std::vector<uint8_t> colours = shapeColours(profile);
    // A lookup by colour number, so that the loop need not search the list for each pixel.
    std::array<bool, 256> holdable{};
    for (const uint8_t c : colours) holdable[c] = true;
    const bool modeNumbers = hasModePalette(picture, screenMode);
    NearestColour nearestColour(screenMode, colours);
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t* p = &picture.rgba[i * 4];
        // The order of the tests matters. Transparency comes first, so a clear pixel is 0 whatever
        // its number. The indices are read only once modeNumbers has shown the picture to be
        // indexed. A number the shape cannot hold falls through to its colour: in mode 1, number 7
        // becomes 15.
        if (p[3] == 0) shape.cells[i] = 0;
        else if (modeNumbers && holdable[picture.indices[i]]) shape.cells[i] = picture.indices[i];
        else shape.cells[i] = nearestColour(Rgb{p[0], p[1], p[2]});
    }
    return shape;
}

}  // namespace

std::string shapeFileBase(const std::string& typed) {
    bool plain = !typed.empty() && typed.size() <= static_cast<std::size_t>(kShapeNameLength);
    // The ranges are spelled out in ASCII, so a dot, a colon, a slash or a byte of an accented
    // letter refuses the name.
    for (const char c : typed)
        plain = plain && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    if (!plain) throw ExchangeRefused("shape name " + quotedForMessage(typed) + " is not 1 to 8 letters and digits");
    return asciiUpper(typed);
}

void requireGridFits(long cols, long rows, int requestedMode, const std::string& what) {
    const ScreenProfile p = profileOf(requestedMode);
    const long maxRows = maxGridRows(p);
    if (cols >= kMinGridSize && cols <= kMaxGridCols && rows >= kMinGridSize && rows <= maxRows) return;
    // No space follows "mode" in the text because numberText brings its own: the message reads "in
    // mode 13 has".
    throw ExchangeRefused(what + " is " + std::to_string(cols) + " x " + std::to_string(rows) +
                          " pixels; a shape in mode" + numberText(p.requestedMode) + " has " +
                          std::to_string(kMinGridSize) + " to " + std::to_string(kMaxGridCols) + " columns and " +
                          std::to_string(kMinGridSize) + " to " + std::to_string(maxRows) + " rows");
}

ShapeCells readShapeCells(FileLayer& files, const std::string& base) {
    const std::string name = base + ".VGA";
    // Tested before the parse, so that an absent or empty file gets its own message rather than
    // that of a damaged one.
    if (!holdsSomething(files, name)) throw ExchangeRefused(name + " is missing or empty");
    const std::optional<ShapeData> data = readShapeDataFile(files, name);
    if (!data) throw ExchangeRefused("Invalid data file ! " + name + " is not a whole shape data file");

    const ScreenProfile profile = *profileFor(data->requestedMode);
    OffScreen off(profile.screenMode);
    return {profile.screenMode,
            data->gridCols,
            data->gridRows,
            decodeShapeImage(off.screen, profile, data->gridCols, data->gridRows, data->image)};
}

IndexedImage shapePicture(const ShapeCells& shape, int scale) {
    const Palette& palette = modePalette(shape.screenMode);
    IndexedImage image{shape.cols * scale,
                       shape.rows * scale,
                       {},
                       std::vector<Rgb>(palette.begin(), palette.begin() + paletteEntries(shape.screenMode))};
    image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 1; y <= shape.rows; ++y) {
        // Each row of cells is laid down scale times, and each cell scale times within it: at
        // scale 3, 11 x 13 cells become 33 x 39 pixels. Cells count from 1, pixels from 0.
        for (int repeat = 0; repeat < scale; ++repeat) {
            for (int x = 1; x <= shape.cols; ++x)
                image.pixels.insert(image.pixels.end(), scale, static_cast<uint8_t>(shape.at(x, y)));
        }
    }
    return image;
}

void requireShapePicture(long width, long height, int requestedMode, const std::string& what) {
    try {
        requireGridFits(width, height, requestedMode, what);
    } catch (const ExchangeRefused& e) {
        const GridBounds bounds = gridBounds(profileOf(requestedMode));
        // Only a picture over a maximum could have been an enlargement, so 9 x 9 keeps the plain
        // message while 200 x 9 gets the longer one. For an unsupported mode, profileOf has thrown
        // again just above, so that message is not extended.
        if (width <= bounds.mostCols && height <= bounds.mostRows) throw;
        throw ExchangeRefused(std::string(e.what()) + ", and it is no shape enlarged to 2 to " +
                              std::to_string(kMostPixelsPerCell) + " pixels a cell, each cell a square of one colour");
    }
}

ShapeCells pictureCells(const DecodedPicture& picture, int requestedMode, const std::string& what) {
    const ScreenProfile profile = profileOf(requestedMode);
    const int pixels = pixelsPerCell(picture, gridBounds(profile));
    // A size above 1 already means that the reduced shape fits: 200 x 200 read at 8 gives 25 x 25.
    // A size of 1 also stands for "none found", so the picture itself must still be checked.
    if (pixels > 1) return cellsOfPixels(reducedPicture(picture, pixels), profile);
    requireShapePicture(picture.width, picture.height, requestedMode, what);
    return cellsOfPixels(picture, profile);
}

void writeShapeFiles(FileLayer& files, const std::string& base, const ShapeCells& shape, ProgramForm form) {
    const std::string programName = base + ".BAS", dataName = base + ".VGA";
    // Both names are looked up before anything is built, so an existing data file also stops the
    // program file.
    for (const std::string& name : {programName, dataName}) {
        bool exists = false;
        try {
            exists = holdsSomething(files, name);
        } catch (const DeviceError& e) {
            files.closeAllFiles();
            throw ExchangeWriteFailed("cannot look for " + name + ": " + errorMessage(e.number()) +
                                      "; nothing was written");
        }
        if (exists) throw ExchangeRefused(name + " already exists; nothing was written");
    }
    const GraphicsArray image = savedImage(shape);
    std::vector<std::string> lines = programHeader(shape.screenMode);
    for (std::string& line : programBlock(0, {0, 0}, image.elements, shape.cols, shape.rows))
        lines.push_back(std::move(line));
    // Numbered after the header and the block are joined, so that the numbers run through both.
    if (form == ProgramForm::Numbered) lines = numberedLines(lines, {});

    // Names the file the next call works on, for the message in the catch. It must be set before
    // each call: when the second write fails, the error names the data file.
    std::string writing = programName;
    try {
        // Both files are tried before either is held.
        files.checkWritable(programName);
        writing = dataName;
        files.checkWritable(dataName);
        writing = programName;
        holdProgramFile(files, programName, std::nullopt, lines);
        writing = dataName;
        holdDataFile(files, dataName, shapeDataRecords(shape.screenMode, shape.cols, shape.rows, image.elements));
        // The commit covers both files, so a failure there names both.
        writing = programName + " and " + dataName;
        files.commitHeld();
    } catch (const DeviceError& e) {
        files.closeAllFiles();
        throw ExchangeWriteFailed("cannot write " + writing + ": " + errorMessage(e.number()) +
                                  "; nothing was written");
    }
}

}  // namespace tessaro
