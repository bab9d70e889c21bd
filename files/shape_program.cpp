#include "files/shape_program.h"

#include "model/grid_limits.h"
#include "model/number_text.h"

namespace tessaro {

namespace {

// A number without the blank that stands before one that is not negative.
std::string digitsOf(long n) {
    return numberText(n).substr(1);
}

constexpr size_t kDataLineLimit = 65;

constexpr int kSlotPitch = 100;
constexpr int kLargestBlock = kMaxGridCols + 2;

// How many slots fit along a side of the screen.
long slotsAlong(int pixels) {
    return pixels < kLargestBlock ? 0 : (pixels - kLargestBlock) / kSlotPitch + 1;
}

}  // namespace

std::vector<std::string> programHeader(int screenMode) {
    return {"Rem The Tessaro Version 2.0", "", "defint a-z:screen " + numberText(screenMode)};
}

std::optional<BlockPlace> blockPlace(long k, int width, int height) {
    const long down = slotsAlong(height), across = slotsAlong(width);
    if (k < 0 || down == 0 || k >= down * across) return std::nullopt;
    return BlockPlace{static_cast<int>(k / down * kSlotPitch), static_cast<int>(k % down * kSlotPitch)};
}

std::vector<std::string> programBlock(int counter, BlockPlace place, std::span<const int16_t> elements, int gridCols,
                                      int gridRows) {
    const long n = static_cast<long>(elements.size()) - 1;
    const std::string name = "image" + digitsOf(counter);
    std::vector<std::string> lines{
        "",
        "dim " + name + "(" + numberText(n) + ")",
        "for i = 0 to " + numberText(n) + ":read " + name + "(i):next",
        "put(" + digitsOf(place.x) + "," + numberText(place.y) + ")," + name,
        "",
        "Rem Image size : " + numberText(gridCols) + " x " + numberText(gridRows),
    };
    for (std::string& line : dataLines(elements)) lines.push_back(std::move(line));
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
    if (line.size() > start.size()) {
        line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace tessaro
