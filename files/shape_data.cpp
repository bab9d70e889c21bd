/*
 * Packs a saved image into 16-bit records and takes one back only after checking it whole. Reading
 * from the open channel and reading from bytes in memory each hand a next-record function to one
 * shared check, so both accept the same data. That check goes from mark to mode, grid size,
 * elements and screen position, each step relying on those before it.
 */
#include "files/shape_data.h"

#include <array>

#include "context/view_geometry.h"
#include "device/element_count.h"
#include "device/mode_table.h"
#include "device/screen_device.h"
#include "disk/file_layer.h"
#include "model/grid_limits.h"
#include "model/screen_profile.h"

namespace tessaro {

namespace {

constexpr int kModeStandingFor12 = 33;

// The bytes are joined unsigned before the cast, so FF FF gives -1 and 0C 43 gives 17164, the mark
// for mode 12.
int16_t recordOf(std::span<const uint8_t> r) {
    return static_cast<int16_t>(static_cast<uint16_t>(r[0] | r[1] << 8));
}

// The bytes of the image the first two elements describe in the mode, or
// nothing when they describe none.
std::optional<long> imageBytes(const ModeFacts& mode, int16_t widthBits, int16_t height) {
    // The width is in bits and must make whole pixels. A 27 by 27 image in four one-bit planes has
    // plane rows of 4 bytes and takes 4 + 27 * 4 * 4 = 436 bytes.
    const int bits = mode.bitsPerPixel();
    if (widthBits <= 0 || height <= 0 || widthBits % bits != 0) return std::nullopt;
    const long rowBytes = (static_cast<long>(widthBits) + 7) / 8;
    return 4 + static_cast<long>(height) * mode.planes() * rowBytes;
}

// The check of a data file of length bytes whose records nextRecord gives
// in order, those past its end as zeros.
template <typename NextRecord>
std::optional<ShapeData> checkedShapeData(std::uint64_t length, NextRecord nextRecord) {
    if (length < 10) return std::nullopt;  // the header and the image's size elements
    const int16_t mark = nextRecord();
    if (mark <= kShapeDataMark) return std::nullopt;
    ShapeData d;
    d.requestedMode = static_cast<int16_t>(mark - kShapeDataMark == kModeStandingFor12 ? 12 : mark - kShapeDataMark);
    const auto profile = profileFor(d.requestedMode);
    if (!profile) return std::nullopt;
    d.gridCols = nextRecord();
    d.gridRows = nextRecord();
    if (!gridSizeFits(d.gridCols) || !gridSizeFits(d.gridRows)) return std::nullopt;

    const int screenMode = profile->screenMode;
    const int n = elementCount(screenMode, 0, 0, d.gridCols, d.gridRows);
    d.image = GraphicsArray::reserve(elementCount(screenMode, 0, 0, d.gridCols + 5, d.gridRows + 5) + 1);
    for (int i = 0; i <= n; ++i) d.image.elements[i] = nextRecord();

    const ModeFacts& facts = *modeFacts(screenMode);
    const auto bytes = imageBytes(facts, d.image.elements[0], d.image.elements[1]);
    if (!bytes) return std::nullopt;
    // An odd byte count still takes a whole last element: 173 bytes need 87 elements, so a file of
    // at least 6 + 174 = 180 bytes. Without the length test, the zeros given past the end would
    // pass for black pixels.
    const long elementsUsed = (*bytes + 1) / 2;
    if (elementsUsed > n + 1 || static_cast<std::uint64_t>(6 + 2 * elementsUsed) > length) return std::nullopt;
    // decodeShapeImage puts the image at this same corner. The image may end exactly at the
    // screen's edge.
    const RealPoint corner = previewCorner(*profile, d.gridCols);
    const int left = nearest(corner.x), top = nearest(corner.y);
    const int width = d.image.elements[0] / facts.bitsPerPixel(), height = d.image.elements[1];
    if (left < 0 || top < 0 || left + width > facts.width || top + height > facts.height) return std::nullopt;
    return d;
}

}  // namespace

std::vector<int16_t> shapeDataRecords(int screenMode, int gridCols, int gridRows, std::span<const int16_t> elements) {
    std::vector<int16_t> records{static_cast<int16_t>(kShapeDataMark + screenMode),
                                 static_cast<int16_t>(gridCols),
                                 static_cast<int16_t>(gridRows)};
    records.insert(records.end(), elements.begin(), elements.end());
    return records;
}

std::optional<ShapeData> readShapeData(FileLayer& files) {
    return checkedShapeData(files.fileLength(), [&files] { return recordOf(files.readRecord()); });
}

std::optional<ShapeData> shapeDataOf(std::span<const std::uint8_t> bytes) {
    // The position lives outside the lambda, which is passed by value. An odd last byte becomes a
    // record with a zero high half.
    std::size_t at = 0;
    return checkedShapeData(bytes.size(), [&bytes, &at] {
        const std::array<std::uint8_t, 2> record{at < bytes.size() ? bytes[at] : std::uint8_t{0},
                                                 at + 1 < bytes.size() ? bytes[at + 1] : std::uint8_t{0}};
        at += 2;
        return recordOf(record);
    });
}

std::optional<ShapeData> readShapeDataFile(FileLayer& files, const std::string& name) {
    files.closeFile();
    files.openFile(name, FileMode::Random, 2);
    std::optional<ShapeData> shape = readShapeData(files);
    files.closeFile();
    return shape;
}

bool holdsSomething(FileLayer& files, const std::string& name) {
    files.closeFile();
    files.openFile(name, FileMode::Random, 1);
    const bool something = files.fileLength() > 0;
    files.closeFile();
    return something;
}

std::vector<uint8_t> decodeShapeImage(ScreenDevice& screen, const ScreenProfile& profile, int cols, int rows,
                                      const GraphicsArray& image) {
    const RealPoint corner = previewCorner(profile, cols);
    // Pset replaces what was there, so the pixels read below are the image's own. Cell (1, 1) lies
    // one pixel in from the corner, past the margin.
    screen.putImage(corner.x, corner.y, image, PutManner::Pset);
    std::vector<uint8_t> cells;
    cells.reserve(static_cast<std::size_t>(cols) * rows);
    for (int y = 1; y <= rows; ++y) {
        for (int x = 1; x <= cols; ++x)
            cells.push_back(static_cast<uint8_t>(screen.getPixel(corner.x + x, corner.y + y)));
    }
    // Any value exclusive-or itself is 0, so this clears the image as long as nothing has drawn
    // over it since the first put.
    screen.putImage(corner.x, corner.y, image, PutManner::Xor);
    return cells;
}

}  // namespace tessaro
