/*
 * Builds the BASIC text of a program file as lists of lines, without touching any file. A block
 * declares its arrays, reads them, puts them at a slot on the screen and ends with the data lines.
 * BASIC's READ takes DATA values in program order, so the read lines and the data lines must name
 * the arrays in the same order.
 */
#include "files/shape_program.h"

#include "model/grid_limits.h"
#include "model/number_text.h"

namespace tessaro {

namespace {

// A number without the blank that stands before one that is not negative.
std::string digitsOf(long n) {
    // Drops the first character unseen, so n must not be negative or its minus sign would be lost.
    return numberText(n).substr(1);
}

// Tested after a value and its comma are added, so a line can pass it by one value: at most 65 + 7
// characters, less the final comma, is 71.
constexpr size_t kDataLineLimit = 65;

constexpr int kSlotPitch = 100;
constexpr int kLargestBlock = kMaxGridCols + 2;

// How many slots fit along a side of the screen.
long slotsAlong(int pixels) {
    // The last slot needs room for a largest block, not a full pitch: 200 pixels give (200 - 82) /
    // 100 + 1 = 2 slots and 320 give 3. Below 82 the division would round to 0 and still yield one
    // slot, hence the guard.
    return pixels < kLargestBlock ? 0 : (pixels - kLargestBlock) / kSlotPitch + 1;
}

}  // namespace

std::vector<std::string> programHeader(int screenMode) {
    return {"Rem The Tessaro Version 2.0", "", "defint a-z:screen " + numberText(screenMode)};
}

std::optional<BlockPlace> blockPlace(long k, int width, int height) {
    const long down = slotsAlong(height), across = slotsAlong(width);
    if (k < 0 || down == 0 || k >= down * across) return std::nullopt;
    // Slots fill downwards first: with 2 down, k = 5 gives x = 200 and y = 100.
    return BlockPlace{static_cast<int>(k / down * kSlotPitch), static_cast<int>(k % down * kSlotPitch)};
}

std::string spriteArrayName(int counter) {
    return "image" + digitsOf(counter);
}

std::string maskArrayName(int counter) {
    return "mask" + digitsOf(counter);
}

namespace {

std::string dimLine(const std::string& name, long n) {
    return "dim " + name + "(" + numberText(n) + ")";
}

std::string readLine(const std::string& name, long n) {
    return "for i = 0 to " + numberText(n) + ":read " + name + "(i):next";
}

std::string putLine(BlockPlace place, const std::string& name) {
    return "put(" + digitsOf(place.x) + "," + numberText(place.y) + ")," + name;
}

std::string sizeRemark(int gridCols, int gridRows) {
    return "Rem Image size : " + numberText(gridCols) + " x " + numberText(gridRows);
}

void addLines(std::vector<std::string>& lines, std::vector<std::string> more) {
    for (std::string& line : more) lines.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> programBlock(int counter, BlockPlace place, std::span<const int16_t> elements, int gridCols,
                                      int gridRows) {
    // The highest index, not the count, as the arrays start at 0; there must be at least one
    // element.
    const long n = static_cast<long>(elements.size()) - 1;
    const std::string name = spriteArrayName(counter);
    // The empty first line also ends an unfinished last line when holdProgramFile appends the
    // block.
    std::vector<std::string> lines{
        "", dimLine(name, n), readLine(name, n), putLine(place, name), "", sizeRemark(gridCols, gridRows)};
    addLines(lines, dataLines(elements));
    return lines;
}

std::vector<std::string> maskedBlock(int counter, BlockPlace place, std::span<const int16_t> sprite,
                                     std::span<const int16_t> mask, int gridCols, int gridRows) {
    // One bound serves both arrays, so sprite and mask must have equal length. The mask is put
    // first: its ones keep the background where the sprite has colour 0, its zeros clear the rest,
    // and the sprite is then or-ed in.
    const long n = static_cast<long>(sprite.size()) - 1;
    const std::string image = spriteArrayName(counter), maskName = maskArrayName(counter);
    std::vector<std::string> lines{"",
                                   dimLine(image, n),
                                   dimLine(maskName, n),
                                   readLine(image, n),
                                   readLine(maskName, n),
                                   putLine(place, maskName) + ",and",
                                   putLine(place, image) + ",or",
                                   "",
                                   sizeRemark(gridCols, gridRows)};
    addLines(lines, dataLines(sprite));
    lines.push_back("Rem " + maskName + " : all ones where " + image + " has colour 0");
    addLines(lines, dataLines(mask));
    return lines;
}

std::vector<std::string> dataLines(std::span<const int16_t> values) {
    std::vector<std::string> lines;
    const std::string start = "data ";
    std::string line = start;
    for (const int16_t v : values) {
        line += std::to_string(v) + ",";
        if (line.size() > kDataLineLimit) {
            line.pop_back();
            lines.push_back(line);
            line = start;
        }
    }
    // Writes out the last, shorter line; with no values there is no line at all.
    if (line.size() > start.size()) {
        line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace tessaro
