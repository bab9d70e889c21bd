/*
 * Renders a shape's cells on an off-screen device and captures the rectangle around them; the two
 * public functions differ just in the width they ask for.
 */
#include "ui/shape_pictures.h"

#include "device/element_count.h"
#include "device/off_screen.h"
#include "model/cell_geometry.h"
#include "model/screen_profile.h"

namespace tessaro {

namespace {

// The width x height pixels from the preview's corner, the cells drawn
// where the preview shows them.
GraphicsArray previewPicture(const ShapeCells& shape, int width, int height) {
    const ScreenProfile profile = *profileFor(shape.screenMode);
    OffScreen off(shape.screenMode);
    ScreenDevice& s = off.screen;
    const RealPoint corner = previewCorner(profile, shape.cols);
    for (int y = 1; y <= shape.rows; ++y) {
        // Starting at 1 leaves the corner's row and column blank, which is the top and left
        // margin.
        for (int x = 1; x <= shape.cols; ++x) s.setPixel(corner.x + x, corner.y + y, shape.at(x, y));
    }
    // Sized from the cell counts, not from width and height, so both kinds of picture reserve
    // alike.
    GraphicsArray image = GraphicsArray::reserve(elementCount(shape.screenMode, 0, 0, shape.cols, shape.rows) + 1);
    s.captureRect(corner.x, corner.y, corner.x + width - 1, corner.y + height - 1, image);
    return image;
}

}  // namespace

GraphicsArray savedImage(const ShapeCells& shape) {
    return previewPicture(shape, shape.cols + 2, shape.rows + 2);
}

// For 10 columns this is 11 pixels wide: the left margin is kept and the right one dropped.
GraphicsArray animateBlock(const ShapeCells& shape) {
    return previewPicture(shape, shape.cols + 1, shape.rows + 2);
}

}  // namespace tessaro
