/*
 * Turns a list of indexed-colour images into the bytes of one GIF that repeats without end. The
 * encoder first has the frames checked, which also gives the bit depth of the colour table, and
 * everything after relies on that check: size and palette are taken from the first frame for the
 * whole file. The bytes are then appended strictly in file order, header and table once, then a
 * control block, a descriptor and compressed pixels per frame.
 */
#include "gif/gif_encoder.h"

#include <algorithm>
#include <string>

#include "gif/gif_lzw.h"

namespace tessaro {

namespace {

// Sides are stored as 16-bit words, so this is the largest that fits.
constexpr int kMostSide = 65535;

// Low byte first, as GIF stores its words; bits above the sixteenth are dropped.
void putWord(std::vector<uint8_t>& out, int value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void putText(std::vector<uint8_t>& out, const char* text) {
    for (; *text != '\0'; ++text) out.push_back(static_cast<uint8_t>(*text));
}

}  // namespace

// Hundredths of a second per frame, 100 / perSecond rounded to nearest with halves up: 8 gives (25
// + 1) / 2 = 13, 30 gives (6 + 1) / 2 = 3. perSecond must not be 0, and above 200 the result is 0.
int gifDelayOf(int perSecond) {
    return (200 / perSecond + 1) / 2;
}

int gifColourBits(const std::vector<IndexedImage>& frames) {
    if (frames.empty()) throw GifWriteError("an animation needs at least one frame");
    const IndexedImage& first = frames.front();
    if (first.width < 1 || first.height < 1 || first.width > kMostSide || first.height > kMostSide)
        throw GifWriteError("a GIF frame is 1 to " + std::to_string(kMostSide) + " pixels wide and high");
    if (first.palette.empty() || first.palette.size() > 256)
        throw GifWriteError("a GIF's colour table holds 1 to 256 colours");
    for (const IndexedImage& frame : frames) {
        if (frame.width != first.width || frame.height != first.height || frame.palette != first.palette)
            throw GifWriteError("the frames of one GIF are of one size and one palette");
        if (frame.pixels.size() != static_cast<std::size_t>(frame.width) * frame.height)
            throw GifWriteError("a GIF frame's pixels do not fill it");
        // The checks above leave at least one pixel here, so max_element has something to point
        // at.
        const uint8_t highest = *std::max_element(frame.pixels.begin(), frame.pixels.end());
        if (highest >= first.palette.size()) throw GifWriteError("a GIF frame has a colour its palette lacks");
    }
    // The smallest depth whose table holds the palette, never below 1: 2 colours give 1, 5 give 3,
    // 256 give 8.
    int bits = 1;
    while ((std::size_t{1} << bits) < first.palette.size()) ++bits;
    return bits;
}

std::vector<uint8_t> encodeAnimatedGif(const std::vector<IndexedImage>& frames, int delayCentiseconds) {
    const int bits = gifColourBits(frames);
    const IndexedImage& first = frames.front();
    std::vector<uint8_t> out;
    putText(out, "GIF89a");
    putWord(out, first.width);
    putWord(out, first.height);
    // A global colour table of 2^bits entries, 8 bits a primary, unsorted.
    out.push_back(static_cast<uint8_t>(0x80 | (7 << 4) | (bits - 1)));
    out.push_back(0);  // background: colour 0
    out.push_back(0);  // no aspect ratio
    // The table's length must be a power of two, so black fills the rest: 5 colours get 3 black
    // entries.
    for (int i = 0; i < (1 << bits); ++i) {
        const Rgb c = i < static_cast<int>(first.palette.size()) ? first.palette[i] : Rgb{0, 0, 0};
        out.insert(out.end(), {c.r, c.g, c.b});
    }
    // Loop for ever.
    out.insert(out.end(), {0x21, 0xFF, 11});
    putText(out, "NETSCAPE2.0");
    out.insert(out.end(), {3, 1, 0, 0, 0});
    // GIF's LZW starts at code size 2 even for a two-colour table.
    const int minCodeSize = std::max(2, bits);
    for (const IndexedImage& frame : frames) {
        // Graphic control: left in place (each frame covers the whole
        // canvas), no user input, no transparent colour.
        out.insert(out.end(), {0x21, 0xF9, 4, 1 << 2});
        putWord(out, delayCentiseconds);
        out.insert(out.end(), {0, 0});
        out.push_back(0x2C);
        putWord(out, 0);
        putWord(out, 0);
        putWord(out, frame.width);
        putWord(out, frame.height);
        out.push_back(0);  // no local colour table, not interlaced
        const std::vector<uint8_t> data = gifImageData(frame.pixels, minCodeSize);
        out.insert(out.end(), data.begin(), data.end());
    }
    out.push_back(0x3B);
    return out;
}

}  // namespace tessaro
