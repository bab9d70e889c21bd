/*
 * Encodes generated frames with both encoders and reads the bytes back through giflib's decoder,
 * so that the two are held to one result. decodeWithGiflib feeds the bytes from memory through
 * readBytes and copies what giflib built into plain structs that outlive its handle. The other
 * tests give frames that must be refused and compare delays with worked values.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "gif/gif_encoder.h"
#include "gif/gif_file.h"

namespace tessaro {
namespace {

// What giflib's decoder reads of a GIF: the canvas, the global colour
// table, and each frame's pixels, delay and place.
struct DecodedFrame {
    int left = -1, top = -1, width = 0, height = 0;
    // Stays -1 when the frame has no graphics control block, which matches no expected delay.
    int delay = -1;
    std::vector<uint8_t> pixels;
};
struct DecodedGif {
    int width = 0, height = 0;
    std::vector<Rgb> colours;
    bool loops = false;
    std::vector<DecodedFrame> frames;
};

// Where the decoder stands in bytes it does not own; the vector must live until the handle is
// closed.
struct Source {
    const std::vector<uint8_t>* bytes;
    std::size_t at = 0;
};

// giflib's input callback. Near the end it hands over what is left (10 bytes left, 255 asked: 10
// returned). As at grows by n alone, it cannot pass the size and the subtraction does not wrap.
int readBytes(GifFileType* gif, GifByteType* into, int length) {
    auto* source = static_cast<Source*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(length, source->bytes->size() - source->at);
    std::memcpy(into, source->bytes->data() + source->at, n);
    source->at += n;
    return static_cast<int>(n);
}

DecodedGif decodeWithGiflib(const std::vector<uint8_t>& bytes) {
    Source source{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readBytes, &error);
    if (!gif) throw std::runtime_error(std::string("DGifOpen: ") + GifErrorString(error));
    DecodedGif out;
    if (DGifSlurp(gif) != GIF_OK) {
        // Read before the close, which frees the handle that holds the error number.
        const std::string why = GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        throw std::runtime_error("DGifSlurp: " + why);
    }
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    if (gif->SColorMap) {
        for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
            const GifColorType c = gif->SColorMap->Colors[i];
            out.colours.push_back({c.Red, c.Green, c.Blue});
        }
    }
    // giflib keeps the extensions before an image with that image.
    if (gif->ImageCount > 0) {
        const SavedImage& first = gif->SavedImages[0];
        // The loop mark is two blocks in a row, the name and its data, so the search stops one
        // short of the end to keep next valid. The data is a 1 and then the loop count in two
        // bytes, low byte first; 0 means for ever.
        for (int e = 0; e + 1 < first.ExtensionBlockCount; ++e) {
            const ExtensionBlock& b = first.ExtensionBlocks[e];
            const ExtensionBlock& next = first.ExtensionBlocks[e + 1];
            out.loops = out.loops || (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                                      std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0 && next.ByteCount == 3 &&
                                      next.Bytes[0] == 1 && next.Bytes[1] == 0 && next.Bytes[2] == 0);
        }
    }
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        DecodedFrame f;
        f.left = image.ImageDesc.Left;
        f.top = image.ImageDesc.Top;
        f.width = image.ImageDesc.Width;
        f.height = image.ImageDesc.Height;
        GraphicsControlBlock control{};
        if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) f.delay = control.DelayTime;
        f.pixels.assign(image.RasterBits, image.RasterBits + static_cast<std::size_t>(f.width) * f.height);
        out.frames.push_back(std::move(f));
    }
    DGifCloseFile(gif, &error);
    return out;
}

// Red and blue wrap at 256, but green falls by one an entry, so up to 256 entries all differ:
// entry 40 is (24, 215, 8). None is black, which sets the padding apart.
std::vector<Rgb> paletteOf(int entries) {
    std::vector<Rgb> p;
    for (int i = 0; i < entries; ++i)
        p.push_back({static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 13)});
    return p;
}

// Calls colour row by row from the left, an order that noise from a seeded generator depends on.
// The remainder keeps pixels below entries as long as colour gives no negative number.
IndexedImage frameOf(int width, int height, int entries, const std::function<int(int, int)>& colour) {
    IndexedImage f{width, height, {}, paletteOf(entries)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) f.pixels.push_back(static_cast<uint8_t>(colour(x, y) % entries));
    return f;
}

using Encoder = std::function<std::vector<uint8_t>(const std::vector<IndexedImage>&, int)>;
const std::vector<std::pair<const char*, Encoder>> kEncoders{{"own", encodeAnimatedGif},
                                                             {"giflib", encodeGifWithGiflib}};

// Both encoders, for frames that take every path of the LZW coder: one
// pixel, long runs, codes growing to 12 bits and the dictionary cleared
// many times over (noise in 256 colours), every table size from 2 to 256,
// and a palette short of a power of two.
TEST(GifEncoder, GiflibDecodesTheFramesDelaysAndColoursGiven) {
    std::mt19937 random(7);
    const auto noise = [&](int, int) { return static_cast<int>(random() % 256); };
    struct Case {
        const char* what;
        int width, height, entries, frames;
        std::function<int(int, int)> colour;
        int delay;
    };
    const std::vector<Case> cases{
        {"one pixel", 1, 1, 2, 1, [](int, int) { return 1; }, 17},
        {"one colour", 1280, 1280, 16, 1, [](int, int) { return 3; }, 100},
        {"stripes of 4 colours", 30, 20, 4, 3, [](int x, int y) { return x / 3 + y; }, 3},
        {"16 colours in squares", 640, 480, 16, 2, [](int x, int y) { return x / 8 + y / 8; }, 13},
        {"noise in 256 colours", 300, 300, 256, 2, noise, 5},
        {"noise in 3 colours", 200, 120, 3, 2, [&](int, int) { return static_cast<int>(random() % 3); }, 10},
    };
    for (const Case& c : cases) {
        std::vector<IndexedImage> frames;
        // Adding i shifts the colours from frame to frame, so frames swapped or repeated would
        // show. They are made once, before the encoder loop, so both encoders get the same noise.
        for (int i = 0; i < c.frames; ++i)
            frames.push_back(frameOf(c.width, c.height, c.entries, [&](int x, int y) { return c.colour(x, y) + i; }));
        for (const auto& [name, encode] : kEncoders) {
            SCOPED_TRACE(std::string(c.what) + ", " + name);
            const DecodedGif gif = decodeWithGiflib(encode(frames, c.delay));
            EXPECT_EQ(gif.width, c.width);
            EXPECT_EQ(gif.height, c.height);
            EXPECT_TRUE(gif.loops);
            // n & (n - 1) is 0 for a power of two: 3 & 2 is 2, so a black entry is added; 4 & 3 is
            // 0, which ends it.
            std::vector<Rgb> table = paletteOf(c.entries);
            while (table.size() < 2 || (table.size() & (table.size() - 1)) != 0) table.push_back({0, 0, 0});
            EXPECT_EQ(gif.colours, table);
            ASSERT_EQ(gif.frames.size(), frames.size());
            for (std::size_t i = 0; i < frames.size(); ++i) {
                const DecodedFrame& f = gif.frames[i];
                EXPECT_EQ(f.left, 0);
                EXPECT_EQ(f.top, 0);
                EXPECT_EQ(f.width, c.width);
                EXPECT_EQ(f.height, c.height);
                EXPECT_EQ(f.delay, c.delay);
                EXPECT_TRUE(f.pixels == frames[i].pixels) << "frame " << i;
            }
        }
    }
}

// The inputs are no frames, a second frame one pixel wider, a second frame with entry 3 changed
// from (21, 252, 39), and a pixel of 16 where 16 entries allow 0 to 15.
TEST(GifEncoder, RefusesFramesThatAreNoAnimation) {
    const IndexedImage a = frameOf(10, 10, 16, [](int x, int) { return x; });
    IndexedImage wider = frameOf(11, 10, 16, [](int x, int) { return x; });
    IndexedImage otherColours = a;
    otherColours.palette[3] = {1, 2, 3};
    IndexedImage pastPalette = a;
    pastPalette.pixels[5] = 16;
    const std::vector<std::vector<IndexedImage>> refused{{}, {a, wider}, {a, otherColours}, {pastPalette}};
    for (const auto& frames : refused) {
        for (const auto& [name, encode] : kEncoders) {
            SCOPED_TRACE(name);
            EXPECT_THROW(encode(frames, 10), GifWriteError);
        }
    }
}

// Of these rates 8 alone falls on a half (12.5); 15 gives 6.67 and goes up to 7, 12 gives 8.33 and
// goes down to 8.
TEST(GifEncoder, DelayIsTheNearestHundredthToTheRate) {
    const std::vector<std::pair<int, int>> cases{
        {1, 100}, {2, 50}, {3, 33}, {6, 17}, {7, 14}, {8, 13}, {12, 8}, {15, 7}, {25, 4}, {30, 3}};
    for (const auto& [perSecond, delay] : cases) EXPECT_EQ(gifDelayOf(perSecond), delay) << perSecond;
}

}  // namespace
}  // namespace tessaro
