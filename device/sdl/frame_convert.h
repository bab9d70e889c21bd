#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "device/framebuffer.h"
#include "device/sdl/letterbox.h"

namespace tessaro {

// Window pixels of 32 bits each, pitch in bytes between rows.
struct PixelTarget {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

// Colour number to window pixel value.
using PixelLookup = std::array<uint32_t, 256>;

// Converts the part source of the framebuffer into the target, scaled
// nearest-neighbour so that the whole framebuffer fills box: window pixel d
// shows framebuffer pixel floor((d - box.x) * width / box.width), and the same
// for rows. Writes exactly the window pixels that show a pixel of source (as
// far as they lie in the target) and returns their rectangle, empty when
// there are none.
Rect convertFrame(const Framebuffer& screen, Rect source, const PixelLookup& lookup, const PixelTarget& target,
                  const PictureBox& box);

// Converts each of the disjoint parts regions as convertFrame does. written
// receives the window rectangle of each part that wrote anything, in order;
// they are disjoint as the parts are, since every window pixel shows one
// framebuffer pixel.
void convertRegions(const Framebuffer& screen, const std::vector<Rect>& regions, const PixelLookup& lookup,
                    const PixelTarget& target, const PictureBox& box, std::vector<Rect>& written);

}  // namespace tessaro
