/*
 * Lays several shapes out as pictures, either as equal-sized animation frames or as one strip.
 * Both ways go through picturesOf, which refuses an empty list or mixed modes and draws the shapes
 * with shapePicture. Each then measures the results, makes a canvas filled with colour 0 and
 * copies the pictures in with drawAt.
 */
#include "files/exchange/shape_frames.h"

#include <algorithm>
#include <iterator>

#include "files/exchange/png_exchange.h"
#include "model/number_text.h"

namespace tessaro {

namespace {

// The picture given drawn onto the canvas with its top left at column x.
void drawAt(IndexedImage& canvas, const IndexedImage& picture, int x) {
    // Nothing is clipped, so the canvas must be at least as high as the picture and as wide as x
    // plus its width. With x 25 on a canvas 36 wide, row 1 starts at pixel 36 + 25 = 61.
    for (int y = 0; y < picture.height; ++y) {
        const auto row = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
        std::copy(row, row + picture.width, canvas.pixels.begin() + static_cast<std::ptrdiff_t>(y) * canvas.width + x);
    }
}

std::vector<IndexedImage> picturesOf(const std::vector<NamedShape>& shapes, int scale) {
    // Later code takes the first picture's palette and so needs at least one.
    if (shapes.empty()) throw ExchangeRefused("no shape to draw");
    requireOneMode(shapes);
    std::vector<IndexedImage> pictures;
    for (const NamedShape& s : shapes) pictures.push_back(shapePicture(s.shape, scale));
    return pictures;
}

IndexedImage emptyCanvas(const IndexedImage& like, int width, int height) {
    return {width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height, 0), like.palette};
}

int highest(const std::vector<IndexedImage>& pictures) {
    int most = 0;
    for (const IndexedImage& p : pictures) most = std::max(most, p.height);
    return most;
}

}  // namespace

void requireOneMode(const std::vector<NamedShape>& shapes) {
    for (const NamedShape& s : shapes) {
        // Taken inside the loop, so an empty list passes without touching front().
        const NamedShape& first = shapes.front();
        if (s.shape.screenMode == first.shape.screenMode) continue;
        throw ExchangeRefused(s.fileName + " is a shape of mode" + numberText(s.shape.screenMode) + " and " +
                              first.fileName + " of mode" + numberText(first.shape.screenMode) +
                              "; the frames of one picture are of one mode");
    }
}

std::vector<IndexedImage> animationFrames(const std::vector<NamedShape>& shapes, int scale) {
    const std::vector<IndexedImage> pictures = picturesOf(shapes, scale);
    int widest = 0;
    for (const IndexedImage& p : pictures) widest = std::max(widest, p.width);
    const int height = highest(pictures);
    std::vector<IndexedImage> frames;
    for (const IndexedImage& p : pictures) {
        IndexedImage frame = emptyCanvas(p, widest, height);
        drawAt(frame, p, 0);
        frames.push_back(std::move(frame));
    }
    return frames;
}

IndexedImage spriteSheet(const std::vector<NamedShape>& shapes, int scale) {
    const std::vector<IndexedImage> pictures = picturesOf(shapes, scale);
    int width = 0;
    for (const IndexedImage& p : pictures) width += p.width;
    IndexedImage sheet = emptyCanvas(pictures.front(), width, highest(pictures));
    int x = 0;
    for (const IndexedImage& p : pictures) {
        drawAt(sheet, p, x);
        // x ends at the sheet's width: at scale 2, shapes of 10 and 25 columns start at 0 and 20
        // and fill 70 pixels.
        x += p.width;
    }
    return sheet;
}

}  // namespace tessaro
