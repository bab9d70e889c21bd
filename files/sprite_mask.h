#pragma once

#include "device/graphics_array.h"

namespace tessaro {

// The mask of a sprite for the two PUTs that draw it over a background: the
// mask with AND keeps the screen where the sprite has colour 0 and clears it
// everywhere else, and the sprite with OR then paints its colours into the
// cleared pixels. So each pixel of colour 0 in the sprite (its margin too)
// is all ones in the mode's bits in the mask, and every other pixel 0.
// The mask has the sprite's size, layout and number of elements: the bits
// past a row's last pixel and the elements after the image stay 0, and so
// do the rows of an array too short for the height it gives.
GraphicsArray spriteMask(const GraphicsArray& sprite, int screenMode);

}  // namespace tessaro
