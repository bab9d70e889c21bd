/*
 * Carries out one export or import and turns its outcome into an exit status. runExchange sets up
 * the file layer and calls exportShapes, which reads the shapes and then writes a GIF, a single
 * picture or a sheet, or importPicture, which decodes a PNG and writes the shape files. Both
 * report failure by throwing, and the handlers of runExchange alone choose message and status.
 * Without libpng a runExchange that refuses everything takes the place of all this.
 */
#include "app/exchange.h"

#include <optional>
#include <ostream>

#include "model/product.h"

#ifndef TESSARO_WITH_LIBPNG
#error "CMakeLists.txt sets TESSARO_WITH_LIBPNG to 1 or 0 from its TESSARO_PNG option"
#endif
#ifndef TESSARO_WITH_GIFLIB
#error "CMakeLists.txt sets TESSARO_WITH_GIFLIB to 1 or 0 from its TESSARO_GIFLIB option"
#endif
#if TESSARO_WITH_LIBPNG
#include "device/ascii.h"
#include "device/device_error.h"
#include "disk/file_layer.h"
#include "disk/file_system.h"
#include "files/error_messages.h"
#include "files/exchange/picture_enlargement.h"
#include "files/exchange/png_exchange.h"
#include "files/exchange/shape_frames.h"
#include "gif/gif_encoder.h"
#include "model/grid_limits.h"
#include "model/screen_profile.h"
#include "model/unsupported_mode.h"
#include "png/png_image.h"
#if TESSARO_WITH_GIFLIB
#include "gif/gif_file.h"
#endif
#endif

namespace tessaro {

#if TESSARO_WITH_LIBPNG

namespace {

// Paths are quoted in full up to this; the file name is at their end.
constexpr std::size_t kShownPathChars = 200;

// Every name is checked, and every data file read, before anything is
// written.
std::vector<NamedShape> readShapes(const ExchangeRequest& x, FileLayer& files, std::string& reading) {
    std::vector<NamedShape> shapes;
    for (const std::string& typed : x.names()) {
        // Set before the file is touched, so that a DeviceError caught in runExchange names the
        // file being read: "ship" is reported as "SHIP.VGA".
        reading = asciiUpper(typed) + ".VGA";
        const std::string base = shapeFileBase(typed);
        shapes.push_back({base + ".VGA", readShapeCells(files, base)});
    }
    return shapes;
}

void writeGif(const std::vector<NamedShape>& shapes, const ExchangeRequest& x, int scale, FileSystem& fs) {
    const std::vector<IndexedImage> frames = animationFrames(shapes, scale);
    // A rate of 0 gives kFirstGifRate.
    const int perSecond = x.perSecond == 0 ? kFirstGifRate : x.perSecond;
#if TESSARO_WITH_GIFLIB
    writeGifFile(frames, gifDelayOf(perSecond), x.picture, fs);
#else
    (void)frames, (void)perSecond, (void)fs;
    // Ends in status 2, like any other refusal; by now the data files have been read but nothing
    // is written.
    throw ExchangeRefused("GIF export is not in this build: it was built without giflib");
#endif
}

void exportShapes(const ExchangeRequest& x, int scale, FileLayer& files, FileSystem& fs, std::string& reading) {
    const std::vector<NamedShape> shapes = readShapes(x, files, reading);
    // Asked first, so a single shape also becomes a GIF when one is wanted.
    if (x.toGif()) {
        writeGif(shapes, x, scale, fs);
    } else if (shapes.size() == 1) {
        writeIndexedPngFile(shapePicture(shapes.front().shape, scale), x.picture, fs);
    } else {
        writeIndexedPngFile(spriteSheet(shapes, scale), x.picture, fs);
    }
}

void importPicture(const ExchangeRequest& x, const StartOptions& start, FileLayer& files) {
    const std::string& modeDigits = start.modeDigits;
    const std::string base = shapeFileBase(x.name);
    const std::optional<int16_t> mode = requestedModeOf(modeDigits);
    // Thrown before the picture is opened, so a bad mode is reported ahead of a bad picture.
    if (!mode) throw ExchangeRefused(unsupportedModeMessage(modeDigits));
    const std::string shown = quotedForMessage(x.picture, kShownPathChars);
    DecodedPicture picture;
    try {
        // No picture larger than the largest grid at the most pixels a cell
        // is decoded at all.
        constexpr int kMostSide = kMaxGridCols * kMostPixelsPerCell;
        picture = readPngFile(x.picture, kMostSide, kMostSide);
    } catch (const PngTooLarge& e) {
        // The size is known although nothing was decoded, so requireShapePicture gets the first
        // chance to refuse it for this mode; if it does not throw, the reader's own error goes on.
        requireShapePicture(e.width, e.height, *mode, shown);
        throw;
    }
    // pictureCells runs before writeShapeFiles is entered, so a picture it refuses leaves the
    // shape files as they were.
    writeShapeFiles(files, base, pictureCells(picture, *mode, shown), start.programForm);
}

}  // namespace

// o.exchange must hold a request; it is read without a check.
int runExchange(const Options& o, std::ostream& err) {
    const ExchangeRequest& x = *o.exchange;
    PosixFileSystem fs;
    FileLayer files(o.start.directory.empty() ? std::filesystem::path(".") : std::filesystem::path(o.start.directory),
                    fs);
    // Lives outside the try block because the last handler still needs it.
    std::string reading;  // the data file an export reads
    const auto fail = [&err](const std::string& message, int status) {
        err << kProgramName << ": " << message << '\n';
        return status;
    };
    try {
        if (x.kind == ExchangeRequest::Kind::Export) {
            // A scale of 0 becomes 1.
            exportShapes(x, o.window.scale == 0 ? 1 : o.window.scale, files, fs, reading);
        } else {
            importPicture(x, o.start, files);
        }
    } catch (const ExchangeRefused& e) {
        // Status 2 stands for what was refused, 1 for a file that failed. The first handler that
        // matches is taken, so one for a derived type has to stay above one for its base.
        return fail(e.what(), 2);
    } catch (const PngReadError& e) {
        return fail(e.what(), 2);
    } catch (const ExchangeWriteFailed& e) {
        return fail(e.what(), 1);
    } catch (const PngWriteError& e) {
        return fail(e.what(), 1);
    } catch (const GifWriteError& e) {
        return fail(e.what(), 1);
    } catch (const DeviceError& e) {
        // Only the data files of an export are read through the channel.
        return fail("cannot read " + reading + ": " + errorMessage(e.number()), 1);
    }
    return 0;
}

#else

// This build has no PNG library: no picture goes in or out.
int runExchange(const Options&, std::ostream& err) {
    // The options are not looked at, so an export and an import end alike.
    err << kProgramName << ": --export and --import need a build with libpng\n";
    return 2;
}

#endif

}  // namespace tessaro
