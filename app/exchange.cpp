#include "app/exchange.h"

#include <optional>
#include <ostream>

#include "model/product.h"

#ifndef TESSARO_WITH_LIBPNG
#error "CMakeLists.txt sets TESSARO_WITH_LIBPNG to 1 or 0 from its TESSARO_PNG option"
#endif
#if TESSARO_WITH_LIBPNG
#include "device/ascii.h"
#include "device/device_error.h"
#include "disk/file_layer.h"
#include "disk/file_system.h"
#include "files/error_messages.h"
#include "files/exchange/picture_enlargement.h"
#include "files/exchange/png_exchange.h"
#include "model/grid_limits.h"
#include "model/screen_profile.h"
#include "model/unsupported_mode.h"
#include "png/png_image.h"
#endif

namespace tessaro {

#if TESSARO_WITH_LIBPNG

namespace {

// Paths are quoted in full up to this; the file name is at their end.
constexpr std::size_t kShownPathChars = 200;

void exportShape(const ExchangeRequest& x, int scale, FileLayer& files, FileSystem& fs) {
    const ShapeCells shape = readShapeCells(files, shapeFileBase(x.name));
    writeIndexedPngFile(shapePicture(shape, scale), x.picture, fs);
}

void importPicture(const ExchangeRequest& x, const StartOptions& start, FileLayer& files) {
    const std::string& modeDigits = start.modeDigits;
    const std::string base = shapeFileBase(x.name);
    const std::optional<int16_t> mode = requestedModeOf(modeDigits);
    if (!mode) throw ExchangeRefused(unsupportedModeMessage(modeDigits));
    const std::string shown = quotedForMessage(x.picture, kShownPathChars);
    DecodedPicture picture;
    try {
        // No picture larger than the largest grid at the most pixels a cell
        // is decoded at all.
        constexpr int kMostSide = kMaxGridCols * kMostPixelsPerCell;
        picture = readPngFile(x.picture, kMostSide, kMostSide);
    } catch (const PngTooLarge& e) {
        requireShapePicture(e.width, e.height, *mode, shown);
        throw;
    }
    writeShapeFiles(files, base, pictureCells(picture, *mode, shown), start.programForm);
}

}  // namespace

int runExchange(const Options& o, std::ostream& err) {
    const ExchangeRequest& x = *o.exchange;
    PosixFileSystem fs;
    FileLayer files(o.start.directory.empty() ? std::filesystem::path(".") : std::filesystem::path(o.start.directory),
                    fs);
    const auto fail = [&err](const std::string& message, int status) {
        err << kProgramName << ": " << message << '\n';
        return status;
    };
    try {
        if (x.kind == ExchangeRequest::Kind::Export) {
            exportShape(x, o.window.scale == 0 ? 1 : o.window.scale, files, fs);
        } else {
            importPicture(x, o.start, files);
        }
    } catch (const ExchangeRefused& e) {
        return fail(e.what(), 2);
    } catch (const PngReadError& e) {
        return fail(e.what(), 2);
    } catch (const ExchangeWriteFailed& e) {
        return fail(e.what(), 1);
    } catch (const PngWriteError& e) {
        return fail(e.what(), 1);
    } catch (const DeviceError& e) {
        // Only the data file of an export is read through the channel.
        return fail("cannot read " + asciiUpper(x.name) + ".VGA: " + errorMessage(e.number()), 1);
    }
    return 0;
}

#else

// This build has no PNG library: no picture goes in or out.
int runExchange(const Options&, std::ostream& err) {
    err << kProgramName << ": --export and --import need a build with libpng\n";
    return 2;
}

#endif

}  // namespace tessaro
