#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "device/picture.h"

namespace tessaro {

// An animation that could not be made or written; the message is one line.
class GifWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The frames a second an animation may be shown at, as the play command
// offers them, and the one it starts with.
inline constexpr int kFewestGifRate = 1;
inline constexpr int kMostGifRate = 30;
inline constexpr int kFirstGifRate = 6;

// The delay after each frame at a rate, in the hundredths of a second GIF
// counts in: the nearest to 100 / perSecond, a half rounded up (8 frames a
// second are 13 hundredths).
int gifDelayOf(int perSecond);

// Frames of one size and one palette (1 to 256 colours) as an animated GIF
// (GIF89a) that loops for ever, each frame shown delay hundredths of a
// second and replacing the one before whole. The colour table is the
// palette padded with black to a power of two; no colour is transparent.
// Throws GifWriteError for no frames or frames that differ in size or
// palette. The project's own encoder, built wherever the editor is.
std::vector<uint8_t> encodeAnimatedGif(const std::vector<IndexedImage>& frames, int delayCentiseconds);

// Checks what encodeAnimatedGif requires and returns the number of bits of
// the colour table (1 to 8): its entries are 2 to that.
int gifColourBits(const std::vector<IndexedImage>& frames);

}  // namespace tessaro
