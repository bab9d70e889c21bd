/*
 * Round trips through the PNG reader and writer, compared with samples known beforehand. Most
 * tests describe a small picture as a PngRecipe, turn it into bytes, in some cases damage those
 * bytes, and hand them to readBack, which goes through a real file because the reader takes a
 * path. The expected values come from kColours, from the recipe's own samples, or from reading the
 * undamaged file. The writer is tested by reading its bytes back and by making one file system
 * call at a time fail. Each test makes its own files, so the tests need no order among themselves.
 */
#include "png/png_image.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "device/palette.h"
#include "tests/support/device/faulty_file_system.h"
#include "tests/support/device/file_fixtures.h"
#include "tests/support/device/png_writer.h"

namespace tessaro {
namespace {

using testing::Call;
using testing::PngRecipe;
using testing::TempDir;

// The colours of a 4 x 2 test picture, red, green, blue and alpha: three
// opaque colours, one half-transparent, and a transparent one.
const std::vector<std::vector<unsigned>> kColours = {
    {0, 0, 0, 255},
    {255, 255, 255, 255},
    {0x55, 0xAA, 0xFF, 255},
    {0xAA, 0x55, 0x00, 255},
    {0x10, 0x20, 0x30, 128},
    {0xFF, 0x00, 0x00, 255},
    {0x00, 0x00, 0x00, 0},
    {0x80, 0x80, 0x80, 255},
};

// The picture is returned by value, so it does not depend on dir, which ends with this function.
// The default limits of 80 x 80 lie above the size of the pictures drawn here, so the size check
// matters only to a test that passes limits of its own.
DecodedPicture readBack(const std::vector<uint8_t>& bytes, int maxWidth = 80, int maxHeight = 80) {
    TempDir dir;
    testing::writeBytes(dir.path() / "p.png", bytes);
    return readPngFile(dir.path() / "p.png", maxWidth, maxHeight);
}

// Flattens kColours into the sample order of one colour type, pixel after pixel. Grey takes the
// red channel alone, so {0x55, 0xAA, 0xFF} becomes grey 0x55, and the expected values in the test
// below must make the same choice.
std::vector<unsigned> samplesOf(int colourType, int bitDepth) {
    // 65535 / 255 is 257, so an 8-bit value times 257 repeats its byte: 0x55 becomes 0x5555.
    // Scaled back to 8 bits this gives 0x55 exactly, which lets both depths share one set of
    // expected values.
    const unsigned scale = bitDepth == 16 ? 257 : 1;
    std::vector<unsigned> s;
    for (const auto& c : kColours) {
        const unsigned grey = c[0];
        switch (colourType) {
        case PNG_COLOR_TYPE_GRAY: s.push_back(grey * scale); break;
        case PNG_COLOR_TYPE_GRAY_ALPHA: s.insert(s.end(), {grey * scale, c[3] * scale}); break;
        case PNG_COLOR_TYPE_RGB: s.insert(s.end(), {c[0] * scale, c[1] * scale, c[2] * scale}); break;
        // RGB with alpha lands here, but so would any other type, a palette one included; callers
        // must keep to the four types of the table below.
        default: s.insert(s.end(), {c[0] * scale, c[1] * scale, c[2] * scale, c[3] * scale}); break;
        }
    }
    return s;
}

// Every colour type at 8 and 16 bits, interlaced or not, comes out as the
// same RGBA: 16-bit channels scaled back exactly, grey widened to three
// channels, a missing alpha opaque.
TEST(DecodedPicture, ReadsEveryColourTypeAsRgba) {
    struct Case {
        int colourType;
        bool hasColour, hasAlpha;
    };
    const Case cases[] = {{PNG_COLOR_TYPE_GRAY, false, false},
                          {PNG_COLOR_TYPE_GRAY_ALPHA, false, true},
                          {PNG_COLOR_TYPE_RGB, true, false},
                          {PNG_COLOR_TYPE_RGB_ALPHA, true, true}};
    for (const Case& c : cases) {
        for (const int depth : {8, 16}) {
            for (const bool interlaced : {false, true}) {
                SCOPED_TRACE("colour type " + std::to_string(c.colourType) + ", " + std::to_string(depth) + " bits" +
                             (interlaced ? ", interlaced" : ""));
                // After the samples come the palette, the palette's alphas and the transparent
                // colour, all left out here, so alpha can come only from the samples.
                PngRecipe recipe{4, 2, c.colourType, depth, interlaced, samplesOf(c.colourType, depth), {}, {}, {}};
                const DecodedPicture image = readBack(testing::pngBytes(recipe));
                ASSERT_EQ(image.width, 4);
                ASSERT_EQ(image.height, 2);
                EXPECT_FALSE(image.indexed);
                // 4 x 2 pixels of 4 bytes each. It is an ASSERT because the loop below takes
                // slices up to byte 32 and would run past the end of a shorter vector.
                ASSERT_EQ(image.rgba.size(), 32u);
                for (std::size_t i = 0; i < kColours.size(); ++i) {
                    const auto& k = kColours[i];
                    // For {0x10, 0x20, 0x30, 128}, grey with alpha must give 0x10, 0x10, 0x10,
                    // 128, and RGB without alpha 0x10, 0x20, 0x30, 255.
                    const std::vector<unsigned> want{
                        k[0], c.hasColour ? k[1] : k[0], c.hasColour ? k[2] : k[0], c.hasAlpha ? k[3] : 255u};
                    const std::vector<unsigned> got(image.rgba.begin() + static_cast<long>(4 * i),
                                                    image.rgba.begin() + static_cast<long>(4 * i + 4));
                    EXPECT_EQ(got, want) << "pixel " << i;
                }
            }
        }
    }
}

// Indexed pictures of 1 to 8 bits keep their numbers and palette, the tRNS
// alphas go with the palette, and the RGBA shows the same colours.
TEST(DecodedPicture, ReadsIndexedPicturesWithTheirNumbers) {
    // Four entries need numbers of at least 2 bits, which is why the loop starts at depth 2 and 1
    // bit has a picture of its own further down.
    const std::vector<png_color> palette{{0, 0, 0}, {0xFF, 0, 0}, {0, 0xFF, 0}, {0, 0, 0xFF}};
    const std::vector<unsigned> numbers{0, 1, 2, 3, 3, 2, 1, 0};
    for (const int depth : {2, 4, 8}) {
        SCOPED_TRACE(std::to_string(depth) + " bits");
        // Only two alphas are given for four entries. PNG lets tRNS be shorter than the palette
        // and counts the rest as opaque, hence 255, 0, 255, 255 below.
        PngRecipe recipe{4, 2, PNG_COLOR_TYPE_PALETTE, depth, false, numbers, palette, {255, 0}, {}};
        const DecodedPicture image = readBack(testing::pngBytes(recipe));
        ASSERT_TRUE(image.indexed);
        EXPECT_EQ(std::vector<unsigned>(image.indices.begin(), image.indices.end()), numbers);
        ASSERT_EQ(image.palette.size(), 4u);
        EXPECT_EQ(image.palette[1], (Rgb{0xFF, 0, 0}));
        EXPECT_EQ(image.paletteAlpha, (std::vector<uint8_t>{255, 0, 255, 255}));
        // The first four pixels carry the numbers 0 to 3 in order, so pixel 1 has number 1 and
        // pixel 3 number 3; the offsets +3 and +2 pick alpha and blue.
        EXPECT_EQ(image.rgba[4 * 1 + 3], 0) << "number 1 is transparent";
        EXPECT_EQ(image.rgba[4 * 3 + 2], 0xFF) << "number 3 is blue";
    }
    // Eight 1-bit pixels fill a single byte of the row, so this passes only if the reader unpacks
    // them to one number per pixel.
    PngRecipe bits{8, 1, PNG_COLOR_TYPE_PALETTE, 1, false, {1, 0, 1, 1, 0, 0, 0, 1}, {{0, 0, 0}, {9, 9, 9}}, {}, {}};
    const DecodedPicture one = readBack(testing::pngBytes(bits));
    EXPECT_EQ(std::vector<unsigned>(one.indices.begin(), one.indices.end()), bits.samples);
}

// For grey and RGB, tRNS names one exact colour: pixels equal to it get alpha 0 and keep their
// colour, the others get 255. The pixel 1, 2, 4 differs from the transparent 1, 2, 3 in blue alone
// and must stay opaque.
TEST(DecodedPicture, GreyAndRgbTransparencyBecomesAlpha) {
    // png_color_16 holds index, red, green, blue and grey in that order, so the grey level comes
    // last here and the RGB one below sits in the middle.
    PngRecipe grey{3, 1, PNG_COLOR_TYPE_GRAY, 8, false, {7, 8, 7}, {}, {}, png_color_16{0, 0, 0, 0, 7}};
    const DecodedPicture g = readBack(testing::pngBytes(grey));
    EXPECT_EQ(g.rgba, (std::vector<uint8_t>{7, 7, 7, 0, 8, 8, 8, 255, 7, 7, 7, 0}));
    PngRecipe rgb{2, 1, PNG_COLOR_TYPE_RGB, 8, false, {1, 2, 3, 1, 2, 4}, {}, {}, png_color_16{0, 1, 2, 3, 0}};
    const DecodedPicture c = readBack(testing::pngBytes(rgb));
    EXPECT_EQ(c.rgba, (std::vector<uint8_t>{1, 2, 3, 0, 1, 2, 4, 255}));
}

// A valid picture of one flat colour, the starting point for tests that change its header or cut
// it. The cast comes first so that the whole product is computed in std::size_t.
std::vector<uint8_t> smallRgb(int width, int height) {
    PngRecipe recipe{width,
                     height,
                     PNG_COLOR_TYPE_RGB,
                     8,
                     false,
                     std::vector<unsigned>(static_cast<std::size_t>(width) * height * 3, 9),
                     {},
                     {},
                     {}};
    return testing::pngBytes(recipe);
}

// The size comes from the header and is refused before any pixel is read: a
// file that states 2^31 - 1 pixels a side costs nothing.
TEST(DecodedPicture, RefusesAPictureLargerThanAllowedFromItsHeader) {
    const std::vector<uint8_t> png = smallRgb(10, 10);
    // The limits are inclusive: a picture of exactly 10 x 10 passes. The cases 11 x 10 and 10 x 11
    // then exceed one side each, so a check of only one side would be noticed.
    EXPECT_NO_THROW(readBack(png, 10, 10));
    for (const auto& [w, h] :
         std::vector<std::pair<uint32_t, uint32_t>>{{11, 10}, {10, 11}, {0x7FFFFFFF, 0x7FFFFFFF}}) {
        try {
            // Only the stated size differs; the pixel data are still those of 10 x 10. An
            // exception other than PngTooLarge is not caught here and fails the test by itself.
            readBack(testing::withStatedSize(png, w, h), 10, 10);
            ADD_FAILURE() << w << " x " << h << " was read";
        } catch (const PngTooLarge& e) {
            EXPECT_EQ(e.width, w);
            EXPECT_EQ(e.height, h);
        }
    }
}

// Where the compressed pixels of a PNG written in one IDAT chunk begin, and
// where they end.
std::size_t pixelDataAt(const std::vector<uint8_t>& png, bool end = false) {
    // The PNG signature takes the first 8 bytes; the chunks follow it without gaps.
    std::size_t at = 8;
    for (const testing::PngChunk& c : testing::chunksOf(png)) {
        // A chunk is 4 bytes of length, 4 of type, its data and 4 of CRC, so the data begin 8
        // bytes in and a whole chunk takes 12 more than its data. With IHDR's 13 data bytes the
        // next chunk starts at 8 + 12 + 13 = 33, and if that is IDAT its data start at 41.
        if (c.type == "IDAT") return at + 8 + (end ? c.data.size() : 0);
        at += 12 + c.data.size();
    }
    // No IDAT chunk was found. 0 cannot be a real position, as the signature stands there, so
    // callers can test for it.
    return 0;
}

// Every way a file can fail to be a PNG ends in PngReadError, one line.
TEST(DecodedPicture, RefusesWhatIsNoWholePng) {
    const std::vector<uint8_t> png = smallRgb(12, 12);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> cases{
        {"empty", {}},
        {"text", testing::bytes("just some text\n")},
        {"zero size", testing::withStatedSize(png, 0, 0)},
    };
    // Cut at every length inside the signature, the header and the start of
    // the compressed data.
    for (std::size_t cut = 1; cut < pixelDataAt(png) + 2; ++cut)
        cases.push_back(
            {"cut at " + std::to_string(cut), std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(cut))});
    std::vector<uint8_t> badCrc = png;
    // The header chunk starts at 8, its data at 16, and its CRC fills bytes 29 to 32. Byte 30 thus
    // breaks the checksum and leaves the stated width and height as they were.
    badCrc[30] ^= 0xFF;
    cases.push_back({"damaged header", badCrc});

    // 257 palette entries: libpng refuses the PLTE chunk of an indexed file.
    PngRecipe indexed{10, 10, PNG_COLOR_TYPE_PALETTE, 8, false, std::vector<unsigned>(100, 0), {{1, 2, 3}}, {}, {}};
    // The finished file is split into chunks so that PLTE alone can be swapped for 257 * 3 = 771
    // bytes, then joined again.
    std::vector<testing::PngChunk> chunks = testing::chunksOf(testing::pngBytes(indexed));
    for (auto& c : chunks) {
        if (c.type == "PLTE") c.data.assign(257 * 3, 0x40);
    }
    cases.push_back({"257 palette entries", testing::pngOf(chunks)});
    // A colour number past the palette's end.
    PngRecipe past{
        10, 10, PNG_COLOR_TYPE_PALETTE, 8, false, std::vector<unsigned>(100, 0), {{1, 2, 3}, {4, 5, 6}}, {}, {}};
    // The palette has numbers 0 and 1, so 2 is the first one past its end. Sample 55 lies in row
    // 5, column 5: the header is in order and the fault shows only among the pixels.
    past.samples[55] = 2;
    cases.push_back({"number past the palette", testing::pngBytes(past)});

    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // PngTooLarge derives from PngReadError, so its handler must stay first; the other way
        // round, a wrong refusal for size would pass as an ordinary read error.
        try {
            readBack(bytes);
            ADD_FAILURE() << "read";
        } catch (const PngTooLarge&) {
            ADD_FAILURE() << "taken as too large";
        } catch (const PngReadError& e) {
            const std::string message = e.what();
            EXPECT_NE(message, "");
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
    EXPECT_THROW(readPngFile("/nonexistent/p.png", 80, 80), PngReadError);
    TempDir dir;
    // On POSIX systems a directory can be opened for reading and fails only when read, so this
    // case reaches further than the missing file above.
    EXPECT_THROW(readPngFile(dir.path(), 80, 80), PngReadError) << "a directory";
}

// A file cut short is refused until its last row can be read, and once it
// can, it is read whole: what follows the rows is not read.
TEST(DecodedPicture, ACutFileIsReadWhenItsRowsAreWhole) {
    for (const bool interlaced : {false, true}) {
        PngRecipe recipe{12, 12, PNG_COLOR_TYPE_GRAY, 8, interlaced, {}, {}, {}, {}};
        // 97 is odd, so the 144 samples are all different: 0, 97, 194, 35 and so on. A row that is
        // lost, moved or left blank therefore changes the comparison.
        for (unsigned i = 0; i < 144; ++i) recipe.samples.push_back(i * 97 % 256);
        const std::vector<uint8_t> png = testing::pngBytes(recipe);
        const std::vector<uint8_t> whole = readBack(png).rgba;
        // The end of the compressed data, which includes the checksum closing the zlib stream
        // after the last row. A cut a few bytes earlier may thus still leave whole rows.
        const std::size_t rowsEnd = pixelDataAt(png, true);
        ASSERT_GT(rowsEnd, 0u);
        // Runs from a file with no pixel data up to one that lacks only its last byte.
        for (std::size_t cut = pixelDataAt(png); cut < png.size(); ++cut) {
            SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(png.size()) +
                         (interlaced ? ", interlaced" : ""));
            try {
                const DecodedPicture image =
                    readBack(std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(cut)));
                // Success is allowed at any cut, but only with the full picture; a refusal is
                // allowed only while compressed data are missing, that is, below rowsEnd.
                EXPECT_EQ(image.rgba, whole);
            } catch (const PngReadError& e) {
                EXPECT_LT(cut, rowsEnd) << "refused with all of its rows: " << e.what();
            }
        }
    }
}

// A 17 x 3 picture in the colours of a screen mode: 256 entries for mode 13, otherwise 16. As 37
// is odd, the numbers spread over the palette: with 16 entries they run 0, 5, 10, 15, 4 and use
// all of them, and with 256 the 51 pixels all differ.
IndexedImage sample(int mode) {
    const Palette& p = modePalette(mode);
    const int entries = mode == 13 ? 256 : 16;
    IndexedImage image{17, 3, {}, std::vector<Rgb>(p.begin(), p.begin() + entries)};
    for (int i = 0; i < 17 * 3; ++i) image.pixels.push_back(static_cast<uint8_t>(i * 37 % entries));
    return image;
}

TEST(DecodedPicture, IndexedPicturesReadBackAsWritten) {
    for (const int mode : {12, 13}) {
        const IndexedImage image = sample(mode);
        // encodeIndexedPng is used without a file of its own here, so a failure points to the
        // encoding and not to the replacing of files.
        const DecodedPicture back = readBack(encodeIndexedPng(image));
        ASSERT_TRUE(back.indexed);
        EXPECT_EQ(back.width, image.width);
        EXPECT_EQ(back.height, image.height);
        EXPECT_EQ(back.indices, image.pixels);
        // Comparing whole palettes also checks their length: 16 entries must come back as 16, not
        // filled up to 256.
        EXPECT_EQ(back.palette, image.palette);
    }
}

// A file is replaced whole or stays as it was, whichever call fails, and no
// temporary file is left beside it.
TEST(DecodedPicture, WritesTheFileWholeOrNotAtAll) {
    const IndexedImage image = sample(12);
    const std::vector<uint8_t> encoded = encodeIndexedPng(image);
    for (const Call call : {Call::Open, Call::Write, Call::Sync, Call::Close, Call::Rename}) {
        SCOPED_TRACE(testing::callName(call));
        TempDir dir;
        // An old file is there beforehand, so that a target left alone can be told from one that
        // was removed or emptied.
        testing::put(dir.path(), "out.png", "old");
        testing::FaultyFileSystem fs;
        fs.failAt(call, 1, ENOSPC);
        EXPECT_THROW(writeIndexedPngFile(image, dir.path() / "out.png", fs), PngWriteError);
        // The listing must hold this one entry and nothing else, so both a changed target and a
        // leftover temporary file would show.
        EXPECT_EQ(testing::listing(dir.path()), (testing::Listing{{"out.png", "old"}}));
    }
    TempDir dir;
    testing::put(dir.path(), "out.png", "old");
    PosixFileSystem fs;
    writeIndexedPngFile(image, dir.path() / "out.png", fs);
    // The file must hold exactly the bytes encodeIndexedPng gave for the same picture.
    EXPECT_EQ(testing::listing(dir.path()), (testing::Listing{{"out.png", testing::text(encoded)}}));
    // With its directory missing, the file cannot be created; this too must surface as
    // PngWriteError.
    EXPECT_THROW(writeIndexedPngFile(image, dir.path() / "missing" / "out.png", fs), PngWriteError);
}

}  // namespace
}  // namespace tessaro
